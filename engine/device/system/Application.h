#pragma once
// Application facts: data folders, version, platform, quitting, and the system URL opener.

#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer, Editor, WebGLPlayer };

class Application {
 public:
  // The persistent-data folder: setting "app.persistentDataPath", else VTA_DATA_DIR, else
  // $XDG_DATA_HOME/vta (~/.local/share/vta). Created on first use.
  static std::string PersistentDataPath();
  // The temporary-cache folder: setting "app.temporaryCachePath", else VTA_CACHE_DIR, else
  // $XDG_CACHE_HOME/vta (~/.cache/vta). Created on first use.
  static std::string TemporaryCachePath();
  // The configuration folder, for what must not travel with a copy of the data folder (keys): setting
  // "app.configurationPath", else VTA_CONFIG_DIR, else $XDG_CONFIG_HOME/vta (~/.config/vta). Created on
  // first use and kept readable by the user only (mode 0700).
  static std::string ConfigurationPath();
  // Shipped read-only files ("StreamingAssets" under the resources root).
  static std::string StreamingAssetsPath();
  // The text with each "{StreamingAssets}" replaced by the file address of those files ("file://" and the
  // folder): how shipped data names a shipped file where an address is expected.
  static std::string WithShippedAddresses(std::string text);
  // Test support: fixed folders (an empty string returns to the settings).
  static void SetPersistentDataPath(const std::string& path);
  static void SetTemporaryCachePath(const std::string& path);
  static void SetConfigurationPath(const std::string& path);

  // The stand-in reports the system's own platform, so the Android paths run.
  static RuntimePlatform Platform();
  static bool IsMobilePlatform() { return true; }
  static std::string Version();     // setting "app.version"
  static std::string Identifier();  // setting "app.identifier"
  static std::string ProductName();  // setting "app.productName"
  // The engine stand-in's own name and version, and whether this is a build with assertions on.
  static std::string EngineName() { return "VTA Engine"; }
  static std::string EngineVersion() { return "1.0"; }
  static bool IsDebugBuild();

  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Sends OnApplicationQuit and asks the runner to stop after this frame.
  static void Quit();
  static bool QuitRequested();
  static bool IsQuitting();

  // The system's URL handler (web and mailto addresses). Recorded; the desktop runner may also open it.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& OpenedURLs();
  static void ClearOpenedURLs();
};

}  // namespace engine
