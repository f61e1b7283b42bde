#pragma once
// The app's own platform-side device class, "com.corvanta.vta.DeviceUtils", as this Linux build answers
// it through the engine's native bridge:
//   NativeGetInternalPersistentDataPath(activity) -> setting "device.internalDataPath", else the engine's
//                                                    persistent-data folder
//   NativeGetLanguageCode()                       -> the device language (settings or the locale)
//   NativeGetCountryCode()                        -> the device country (settings or the locale)
//   NativeSaveImageToGallery(activity, path)      -> copies the picture into the gallery folder
//   NativeGetAlbumStoragePath(albumName)          -> the album's folder inside the gallery (created)
// The gallery folder is the setting "device.galleryPath", else "Gallery" in the persistent-data folder.

#include <string>

namespace vta {

class NativeDeviceUtils {
 public:
  static constexpr const char* kClassName = "com.corvanta.vta.DeviceUtils";

  // Registers the class with the native bridge unless a class of that name is already there.
  static void EnsureRegistered();
  static void Register();

  static std::string GalleryPath();
  // An album name is one folder name: no separators, not "." or "..", not empty. Others throw
  // engine::NativeError, as the platform side reports a failure.
  static std::string AlbumPath(const std::string& albumName);
  // Copies the image into the gallery; throws engine::NativeError when it is not a readable file.
  static std::string SaveImageToGallery(const std::string& imagePath);
};

}  // namespace vta
