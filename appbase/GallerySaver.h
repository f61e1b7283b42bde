#pragma once
// Saves a picture into an album of the device's photo gallery, asking for the storage permission first.
//
//   if (GallerySaver::SaveImageToGallery(texture, "Vontrel", "QRCode {0}.png") == GallerySaver::Permission::Granted)
//     ShowSavedNotice();
//
// The file name's "{0}" is filled with the local date and time ("yyyy-MM-dd_HH-mm-ss"; a number is added
// when that name is taken). The album is the platform's (DeviceUtils::GetAlbumStoragePath).

#include <string>

namespace engine {
class Texture2D;
}

namespace vta {

class GallerySaver {
 public:
  enum class Permission { Denied = 0, Granted = 1 };

  // Denied (nothing saved) when the permission is refused. A picture that cannot be written is logged as
  // an error and reported as Denied too: nothing was saved.
  static Permission SaveImageToGallery(const engine::Texture2D& texture, const std::string& album,
                                       const std::string& fileNamePattern);
  // The path the picture was last saved to (empty before the first save); for the notice and tests.
  static const std::string& LastSavedPath();
};

}  // namespace vta
