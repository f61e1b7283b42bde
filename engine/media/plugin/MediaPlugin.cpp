/*
 * Finds the media plug-in on disk, maps it into the process and hands out its function table. Load
 * runs the search once, behind a once flag, and keeps both the table and the failure text in
 * statics, so later calls repeat the first answer. LoadFrom keeps no such memory and tries its
 * paths afresh on each call.
 */
#include "engine/media/plugin/MediaPlugin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine::mediaplugin {
namespace {

constexpr const char* kFileName = "libvta_media.so";

}  // namespace

std::vector<std::string> SearchPaths() {
  std::vector<std::string> out;
  std::error_code ec;
  // The link names the running binary, so this place does not depend on the working directory. If
  // it cannot be read, the place is left out without an error.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) out.push_back((self.parent_path() / kFileName).string());
#ifdef VTA_MEDIA_PLUGIN_PATH
  out.emplace_back(VTA_MEDIA_PLUGIN_PATH);
#endif
  return out;
}

const Api* LoadFrom(const std::vector<std::string>& paths, std::string& error) {
  std::string tried;
  for (const std::string& path : paths) {
    if (::access(path.c_str(), R_OK) != 0) {
      tried += (tried.empty() ? "" : "; ") + path + ": not found";
      continue;
    }
    // RTLD_NOW resolves the plug-in's functions here, so a missing one fails with a dlerror text
    // instead of in a later call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = ::dlerror();
      tried += (tried.empty() ? "" : "; ") + path + ": " + (why ? why : "cannot load");
      continue;
    }
    auto entry = reinterpret_cast<const Api* (*)()>(::dlsym(handle, "vta_media_plugin_api"));
    const Api* api = entry ? entry() : nullptr;
    // The version is compared before the pointers, as their layout is only known once it matches.
    if (!api || api->version != kVersion || !api->newVideo || !api->newCapture) {
      tried += (tried.empty() ? "" : "; ") + path + ": not a media plug-in of this version";
      continue;  // left mapped: unloading code that may have run its constructors is not worth the risk
    }
    error.clear();
    return api;
  }
  error = "video and camera support is not installed (" +
          (tried.empty() ? std::string(kFileName) + ": nowhere to look" : tried) + ")";
  return nullptr;
}

const Api* Load(std::string& error) {
  static std::once_flag once;
  static const Api* api = nullptr;
  static std::string why;
  std::call_once(once, [] {
    const std::vector<std::string> paths = SearchPaths();
    api = LoadFrom(paths, why);
    if (api)
      Log::Info("[Media] Video and camera support loaded");
    else
      Log::Error("[Media] " + why);
  });
  // Set on every call, not just the first; empty after success, because LoadFrom clears it.
  error = why;
  return api;
}

}  // namespace engine::mediaplugin
