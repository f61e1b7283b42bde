/*
 * Answers the device calls on the platform side: each method name is registered on the native
 * bridge with a lambda that unpacks its arguments by position and returns its result as std::any.
 * The gallery is an ordinary folder and the albums are its subfolders, made on demand. DeviceUtils
 * reaches the lambdas by name, so names, argument order and result types must stay matched with
 * the calls there.
 */
#include "appbase/NativeDeviceUtils.h"

#include "engine/device/system/Application.h"
#include "engine/device/system/Device.h"
#include "engine/device/services/NativeBridge.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"

namespace vta {

using engine::NativeArg;
using engine::NativeArgs;
using engine::NativeBridge;
using engine::NativeError;
using engine::NativeObject;

void NativeDeviceUtils::EnsureRegistered() {
  if (!NativeBridge::HasClass(kClassName)) Register();
}

std::string NativeDeviceUtils::GalleryPath() {
  std::string path = engine::Settings::GetString("device.galleryPath");
  // The folder is only named here, not created, which is why both AlbumPath and SaveImageToGallery
  // create what they need.
  if (path.empty()) path = engine::Files::Combine(engine::Application::PersistentDataPath(), "Gallery");
  return path;
}

std::string NativeDeviceUtils::AlbumPath(const std::string& albumName) {
  // The name is joined to the gallery path, so a separator or ".." could lead out of the gallery,
  // while "." or an empty name would mean the gallery itself.
  if (albumName.empty() || albumName == "." || albumName == ".." ||
      albumName.find_first_of("/\\") != std::string::npos || albumName.find('\0') != std::string::npos) {
    throw NativeError("Invalid album name: \"" + albumName + "\"");
  }
  std::string path = engine::Files::Combine(GalleryPath(), albumName);
  try {
    engine::Files::CreateDirectories(path);
  } catch (const std::exception& e) {
    // Rethrown as NativeError so that callers see the same kind of failure as for a bad name.
    throw NativeError("Album folder could not be created: " + std::string(e.what()));
  }
  return path;
}

std::string NativeDeviceUtils::SaveImageToGallery(const std::string& imagePath) {
  if (imagePath.empty() || !engine::Files::Exists(imagePath) || engine::Files::IsDirectory(imagePath))
    throw NativeError("Image not found: " + imagePath);
  std::string gallery = GalleryPath();
  // The copy needs its folder in place, and before the first save it may not exist yet.
  engine::Files::CreateDirectories(gallery);
  // Only the last part of the path is kept: "/tmp/a/pic.png" becomes "pic.png" directly in the
  // gallery.
  std::string target = engine::Files::Combine(gallery, engine::Files::FileName(imagePath));
  if (!engine::Files::Copy(imagePath, target)) throw NativeError("Image could not be copied to the gallery: " + imagePath);
  return target;
}

void NativeDeviceUtils::Register() {
  NativeBridge::RegisterStatic(kClassName, "NativeGetInternalPersistentDataPath", [](const NativeArgs& args) -> std::any {
    NativeArg<NativeObject>(args, 0);  // the activity
    std::string path = engine::Settings::GetString("device.internalDataPath");
    return path.empty() ? engine::Application::PersistentDataPath() : path;
  });
  NativeBridge::RegisterStatic(kClassName, "NativeGetLanguageCode",
                               [](const NativeArgs&) -> std::any { return engine::Device::Language(); });
  NativeBridge::RegisterStatic(kClassName, "NativeGetCountryCode",
                               [](const NativeArgs&) -> std::any { return engine::Device::Country(); });
  NativeBridge::RegisterStatic(kClassName, "NativeSaveImageToGallery", [](const NativeArgs& args) -> std::any {
    NativeArg<NativeObject>(args, 0);
    // The path is argument 1 because the activity comes first; the returned target is dropped,
    // since the caller asks for no result.
    SaveImageToGallery(NativeArg<std::string>(args, 1));
    return {};
  });
  NativeBridge::RegisterStatic(kClassName, "NativeGetAlbumStoragePath", [](const NativeArgs& args) -> std::any {
    return AlbumPath(NativeArg<std::string>(args, 0));
  });
}

}  // namespace vta
