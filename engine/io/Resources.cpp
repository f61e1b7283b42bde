/*
 * Finds shipped data files by joining a relative path to a root folder and reading the result
 * through Files. The root is worked out anew on each call, so a changed override takes effect at
 * once.
 */
#include "engine/io/Resources.h"

#include <cstdlib>

#include "engine/io/Files.h"

#ifndef VTA_SOURCE_DATA_DIR
// Used only when the build does not define the folder; relative, so it depends on the working
// directory.
#define VTA_SOURCE_DATA_DIR "data"
#endif

namespace engine {
namespace {
std::string& RootOverride() {
  static std::string r;
  return r;
}
int g_unloadRequests = 0;
}  // namespace

void Resources::UnloadUnusedAssets() { ++g_unloadRequests; }
int Resources::UnloadUnusedAssetsRequests() { return g_unloadRequests; }

std::string Resources::Root() {
  // An empty override counts as none, so SetRoot("") brings back the environment's or the built-in
  // folder.
  if (!RootOverride().empty()) return RootOverride();
  if (const char* env = std::getenv("VTA_RESOURCES_DIR")) return env;
  return VTA_SOURCE_DATA_DIR;
}

void Resources::SetRoot(std::string root) { RootOverride() = std::move(root); }

std::string Resources::FullPath(const std::string& relative) { return Files::Combine(Root(), relative); }

bool Resources::Exists(const std::string& relative) { return Files::Exists(FullPath(relative)); }

std::optional<std::string> Resources::LoadText(const std::string& relative) {
  for (const char* ext : {"", ".json", ".txt"}) {
    auto path = FullPath(relative + ext);
    // A folder is passed over: with a folder "levels" beside "levels.json", asking for "levels"
    // reads the file.
    if (Files::Exists(path) && !Files::IsDirectory(path)) return Files::ReadText(path);
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& relative) {
  return Files::ReadBytes(FullPath(relative));
}

}  // namespace engine
