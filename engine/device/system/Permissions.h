#pragma once
// The device's run-time permissions. Headless, a permission is granted when the setting
// "permissions.granted" (a comma-separated list of names) names it or a test granted it; a request is
// answered at once with the answer a test scripted (SetAnswer), else it is refused. Answers arrive on the
// calling (main) thread.

#include <functional>
#include <string>

namespace engine {

class Permissions {
 public:
  static constexpr const char* ExternalStorageWrite = "android.permission.WRITE_EXTERNAL_STORAGE";

  static bool HasUserAuthorizedPermission(const std::string& name);
  // Asks the user; `onGranted` runs when the permission is granted, `onDenied` when it is refused.
  static void RequestUserPermission(const std::string& name, std::function<void()> onGranted = {},
                                    std::function<void()> onDenied = {});

  // Test hooks: the answer of the next requests, a grant or withdrawal, and the requests made so far.
  static void SetAnswer(const std::string& name, bool grant);
  static void SetGranted(const std::string& name, bool granted);
  static int RequestCount(const std::string& name);
  static void Reset();
};

// The downloader of the Android expansion file that carries the bulk data of some builds. Headless it is
// scripted: whether it runs (setting "android.obbDownloader"), the folder, the main file's path, and what a
// fetch does.
class ExpansionFileDownloader {
 public:
  static bool IsRunning();
  // The expansion-file folder; empty when external storage is not available.
  static std::string GetExpansionFilePath();
  // The main expansion file in `folder`; empty when it is not there.
  static std::string GetMainOBBPath(const std::string& folder);
  // Starts downloading the expansion file.
  static void FetchOBB();

  static void SetRunning(bool running);
  static void SetFolder(const std::string& folder);
  static void SetMainFile(const std::string& path);
  // What a fetch does (by default nothing).
  static void SetFetchAction(std::function<void()> action);
  static int FetchCount();
  static void Reset();
};

}  // namespace engine
