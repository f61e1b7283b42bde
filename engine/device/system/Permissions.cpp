/*
 * Answers permission queries and scripts the expansion-file downloader from two separate state
 * objects held through EngineState. For permissions, a recorded withdrawal outranks the setting,
 * and a granted request becomes a recorded grant that later queries see. The downloader reports
 * what its setters stored, with a setting as the fallback for whether it runs.
 */
#include "engine/device/system/Permissions.h"

#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/io/Settings.h"

namespace engine {

namespace {

// A name is in at most one of granted and withdrawn, because the code that inserts into one erases
// from the other. An entry in answers is not used up by a request; it stays until it is replaced
// or Reset clears it.
struct PermissionState {
  std::set<std::string> granted;
  std::set<std::string> withdrawn;
  std::map<std::string, bool> answers;
  std::map<std::string, int> requests;
};

PermissionState& P() { return EngineState<PermissionState>(); }

struct DownloaderState {
  // Empty means SetRunning has not been called since the start or the last Reset, so IsRunning
  // asks the setting.
  std::optional<bool> running;
  std::string folder = "/storage/emulated/0/Android/obb";
  std::string mainFile;
  std::function<void()> fetch;
  int fetches = 0;
};

DownloaderState& D() { return EngineState<DownloaderState>(); }

bool GrantedBySetting(const std::string& name) {
  std::stringstream list(Settings::GetString("permissions.granted"));
  for (std::string item; std::getline(list, item, ',');) {
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    // Items are compared whole after their outer spaces are trimmed, so "a, b" grants "b".
    if (item == name) return true;
  }
  return false;
}

}  // namespace

bool Permissions::HasUserAuthorizedPermission(const std::string& name) {
  auto& p = P();
  if (p.withdrawn.count(name)) return false;
  return p.granted.count(name) > 0 || GrantedBySetting(name);
}

void Permissions::RequestUserPermission(const std::string& name, std::function<void()> onGranted,
                                        std::function<void()> onDenied) {
  auto& p = P();
  ++p.requests[name];
  auto answer = p.answers.find(name);
  // A scripted refusal does not undo an existing grant, but a scripted grant lifts a withdrawal.
  const bool grant = HasUserAuthorizedPermission(name) || (answer != p.answers.end() && answer->second);
  if (grant) {
    // Recorded before the callback runs, so a query made inside onGranted already answers true.
    p.withdrawn.erase(name);
    p.granted.insert(name);
    if (onGranted) onGranted();
  } else if (onDenied) {
    onDenied();
  }
}

void Permissions::SetAnswer(const std::string& name, bool grant) { P().answers[name] = grant; }

void Permissions::SetGranted(const std::string& name, bool granted) {
  auto& p = P();
  if (granted) {
    p.granted.insert(name);
    p.withdrawn.erase(name);
  } else {
    p.granted.erase(name);
    // Erasing the grant alone would not do, since the setting could still name the permission.
    p.withdrawn.insert(name);
  }
}

int Permissions::RequestCount(const std::string& name) {
  auto& p = P();
  auto it = p.requests.find(name);
  return it == p.requests.end() ? 0 : it->second;
}

void Permissions::Reset() {
  auto& p = P();
  p.granted.clear();
  p.withdrawn.clear();
  p.answers.clear();
  p.requests.clear();
}

bool ExpansionFileDownloader::IsRunning() {
  auto& d = D();
  return d.running ? *d.running : Settings::GetBool("android.obbDownloader", false);
}

std::string ExpansionFileDownloader::GetExpansionFilePath() { return D().folder; }

std::string ExpansionFileDownloader::GetMainOBBPath(const std::string& folder) {
  auto& d = D();
  return folder.empty() ? std::string() : d.mainFile;
}

void ExpansionFileDownloader::FetchOBB() {
  auto& d = D();
  ++d.fetches;
  if (d.fetch) {
    // The copy keeps the function alive if it calls SetFetchAction or Reset while it runs.
    auto action = d.fetch;
    action();
  }
}

void ExpansionFileDownloader::SetRunning(bool running) { D().running = running; }
void ExpansionFileDownloader::SetFolder(const std::string& folder) { D().folder = folder; }
void ExpansionFileDownloader::SetMainFile(const std::string& path) { D().mainFile = path; }
void ExpansionFileDownloader::SetFetchAction(std::function<void()> action) { D().fetch = std::move(action); }
int ExpansionFileDownloader::FetchCount() { return D().fetches; }

void ExpansionFileDownloader::Reset() {
  auto& d = D();
  d.running.reset();
  d.folder = "/storage/emulated/0/Android/obb";
  d.mainFile.clear();
  d.fetch = nullptr;
  d.fetches = 0;
}

}  // namespace engine
