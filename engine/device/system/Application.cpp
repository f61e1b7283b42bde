/*
 * Answers questions about the running app and records what it asks of the system. The data, cache
 * and configuration folders are resolved anew on every call, in a fixed order: the override set in
 * code, the setting, the environment variable, then HomeFolder; the first non-empty one is used
 * and created. The overrides live in a function-level static, while the frame rate, quit flag and
 * opened addresses go through EngineState. Quit sets the flag and also tells the engine, if there
 * is one.
 */
#include "engine/device/system/Application.h"

#include <sys/stat.h>

#include <cstdlib>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"

namespace engine {
namespace {

// The data folders outlive every engine: a program or a test sets them before it starts one.
struct Folders {
  std::string persistentOverride;
  std::string cacheOverride;
  std::string configOverride;
};

Folders& F() {
  static Folders folders;
  return folders;
}

struct AppState {
  int targetFrameRate = -1;
  bool quitRequested = false;
  std::vector<std::string> openedUrls;
};

AppState& A() { return EngineState<AppState>(); }

// An empty variable counts as unset. With XDG_DATA_HOME "/data" the result is "/data/vta"; without
// it, HOME "/home/u" and fallback ".local/share" give "/home/u/.local/share/vta".
std::string HomeFolder(const char* xdgVar, const char* fallback) {
  if (const char* x = std::getenv(xdgVar); x && *x) return std::string(x) + "/vta";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/" + fallback + "/vta";
  return std::string("/tmp/vta");
}

std::string Ensure(std::string path) {
  Files::CreateDirectories(path);
  return path;
}

}  // namespace

std::string Application::PersistentDataPath() {
  if (!F().persistentOverride.empty()) return Ensure(F().persistentOverride);
  if (auto s = Settings::GetRaw("app.persistentDataPath"); s && !s->empty()) return Ensure(*s);
  if (const char* env = std::getenv("VTA_DATA_DIR"); env && *env) return Ensure(env);
  return Ensure(HomeFolder("XDG_DATA_HOME", ".local/share"));
}

std::string Application::TemporaryCachePath() {
  if (!F().cacheOverride.empty()) return Ensure(F().cacheOverride);
  if (auto s = Settings::GetRaw("app.temporaryCachePath"); s && !s->empty()) return Ensure(*s);
  if (const char* env = std::getenv("VTA_CACHE_DIR"); env && *env) return Ensure(env);
  return Ensure(HomeFolder("XDG_CACHE_HOME", ".cache"));
}

std::string Application::ConfigurationPath() {
  std::string path;
  if (!F().configOverride.empty()) {
    path = F().configOverride;
  } else if (auto s = Settings::GetRaw("app.configurationPath"); s && !s->empty()) {
    path = *s;
  } else if (const char* env = std::getenv("VTA_CONFIG_DIR"); env && *env) {
    path = env;
  } else {
    path = HomeFolder("XDG_CONFIG_HOME", ".config");
  }
  Ensure(path);
  struct stat st {};
  // 077 selects the group and other permission bits: mode 0755 leaves 055, so the folder is set to
  // 0700, while 0700 leaves 0 and is not touched. This applies to an existing folder named by an
  // override or setting too.
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(path.c_str(), 0700);
  return path;
}

std::string Application::StreamingAssetsPath() { return Resources::FullPath("StreamingAssets"); }

std::string Application::WithShippedAddresses(std::string text) {
  const std::string mark = "{StreamingAssets}";
  const std::string folder = "file://" + StreamingAssetsPath();
  // The search resumes behind the inserted folder, so a mark inside the folder's own path cannot
  // make it loop for ever. With a mark at 4 and a folder address of 25 characters it goes on at
  // 29.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + folder.size()))
    text.replace(at, mark.size(), folder);
  return text;
}

void Application::SetPersistentDataPath(const std::string& path) { F().persistentOverride = path; }
void Application::SetTemporaryCachePath(const std::string& path) { F().cacheOverride = path; }
void Application::SetConfigurationPath(const std::string& path) { F().configOverride = path; }

RuntimePlatform Application::Platform() { return RuntimePlatform::Android; }
std::string Application::Version() { return Settings::GetString("app.version", "1.0.0"); }
std::string Application::Identifier() { return Settings::GetString("app.identifier", "com.corvanta.vta"); }
std::string Application::ProductName() { return Settings::GetString("app.productName", "VTA"); }

int Application::TargetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps; }

void Application::Quit() {
  A().quitRequested = true;
  if (Engine::Exists()) Engine::Current().Quit();
}

bool Application::QuitRequested() { return A().quitRequested; }
// Asks the engine, not the flag: without an engine this is false even after Quit.
bool Application::IsQuitting() { return Engine::Exists() && Engine::Current().IsQuitting(); }

void Application::OpenURL(const std::string& url) {
  A().openedUrls.push_back(url);
  Log::Info("Application.OpenURL: " + url);
}

const std::vector<std::string>& Application::OpenedURLs() { return A().openedUrls; }
void Application::ClearOpenedURLs() { A().openedUrls.clear(); }

// Fixed when this file is compiled: NDEBUG is the macro that also switches off assert.
bool Application::IsDebugBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

}  // namespace engine
