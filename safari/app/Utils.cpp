/*
 * Checks country code patterns and builds the asset-bundle folder paths, creating each folder on
 * request.
 */
#include "safari/app/Utils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/device/system/Application.h"
#include "engine/io/Files.h"

namespace Tessant::PellowMiniSafari {

bool Utils::MatchTwoLetterPattern(const std::string& code) {
  // Only ASCII letters count, whatever the locale: a single "é" in UTF-8 is two bytes long and
  // still fails.
  return code.size() == 2 &&
         std::all_of(code.begin(), code.end(), [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

bool Utils::MatchOnlyDigitsPattern(const std::string& id) {
  // all_of is true for an empty range, so the separate empty test is what rejects an empty id.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// The operation is ignored, so Local paths end in the Android folder for reads and writes alike.
Utils::Platform Utils::GetPlatform(OperationType) { return Platform::Android; }

std::string Utils::GetAssetBundlePath(Location location, OperationType operation) {
  std::filesystem::path folder = location == Location::Local ? engine::Application::StreamingAssetsPath()
                                                             : engine::Application::PersistentDataPath();
  folder = folder / "PellowMiniSafari" / "AssetBundles";
  if (location == Location::Local && GetPlatform(operation) == Platform::Android) folder /= "Android";
  engine::Files::CreateDirectories(folder.string());
  return folder.string();
}

}  // namespace Tessant::PellowMiniSafari
