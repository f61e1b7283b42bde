/*
 * Encodes a texture as PNG and writes it into an album folder obtained through DeviceUtils, under
 * a name stamped with the local time. Permission comes first, then the folder, then a free name
 * and the write; a failure in the permission, the folder or the write ends the call with Denied.
 * The path goes into the shared LastPath only after the write, so a failed save leaves the earlier
 * path standing.
 */
#include "appbase/GallerySaver.h"

#include <fmt/format.h>

#include <ctime>
#include <exception>

#include "appbase/DeviceUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/system/Permissions.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"

namespace vta {
namespace {

std::string& LastPath() {
  static std::string path;
  return path;
}

std::string LocalStamp() {
  std::time_t seconds = static_cast<std::time_t>(engine::Clock::UnixSeconds());
  std::tm local{};
  localtime_r(&seconds, &local);
  // std::tm counts years from 1900 and months from 0, so a year of 124 and a month of 0 print as
  // 2024-01.
  return fmt::format("{:04}-{:02}-{:02}_{:02}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min, local.tm_sec);
}

std::string Fill(const std::string& pattern, const std::string& value) {
  std::string name = pattern;
  const size_t at = name.find("{0}");
  if (at != std::string::npos) name.replace(at, 3, value);
  return name;
}

bool HasStoragePermission() {
  const char* name = engine::Permissions::ExternalStorageWrite;
  if (engine::Permissions::HasUserAuthorizedPermission(name)) return true;
  bool granted = false;
  engine::Permissions::RequestUserPermission(name, [&granted] { granted = true; }, {});
  return granted;
}

}  // namespace

GallerySaver::Permission GallerySaver::SaveImageToGallery(const engine::Texture2D& texture, const std::string& album,
                                                          const std::string& fileNamePattern) {
  if (!HasStoragePermission()) return Permission::Denied;
  std::string folder;
  try {
    folder = DeviceUtils::GetAlbumStoragePath(album);
  } catch (const std::exception& error) {
    engine::Log::Error("[GallerySaver] The album " + album + " is not available: " + error.what());
    return Permission::Denied;
  }
  // Off Android the album path comes back empty instead of raising an exception, so this case is
  // tested apart from the catch above.
  if (folder.empty()) {
    engine::Log::Error("[GallerySaver] The device has no photo album " + album);
    return Permission::Denied;
  }
  const std::string stamp = LocalStamp();
  std::string path = engine::Files::Combine(folder, Fill(fileNamePattern, stamp));
  // Two saves within one second share a stamp, so a counter is added: "QRCode {0}.png" gives
  // "QRCode 2024-01-05_10-20-30.png" and then "QRCode 2024-01-05_10-20-30_1.png".
  for (int n = 1; engine::Files::Exists(path); ++n)
    path = engine::Files::Combine(folder, Fill(fileNamePattern, stamp + "_" + std::to_string(n)));
  try {
    engine::Files::WriteBytes(path, texture.EncodeToPNG());
  } catch (const std::exception& error) {
    engine::Log::Error("[GallerySaver] The picture could not be saved: " + std::string(error.what()));
    return Permission::Denied;
  }
  LastPath() = path;
  return Permission::Granted;
}

const std::string& GallerySaver::LastSavedPath() { return LastPath(); }

}  // namespace vta
