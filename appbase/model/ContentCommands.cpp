/*
 * Forwards requests to whichever functions were last registered through SetContentCommands. A
 * command without a function logs a warning, while ContentReady just answers false.
 */
#include "appbase/model/ContentCommands.h"

#include <mutex>

#include "engine/core/Log.h"

namespace vta {

namespace {
std::mutex g_Lock;
ContentCommands g_Commands;

// Returns a copy so the registered function runs after the lock is released; one that used these
// commands again would otherwise deadlock on the non-recursive mutex.
ContentCommands Commands() {
  std::lock_guard lock(g_Lock);
  return g_Commands;
}

void Missing(const char* what) { engine::Log::Warning(std::string("[ContentCommands] No content manager to ") + what); }
}  // namespace

void SetContentCommands(const ContentCommands& commands) {
  std::lock_guard lock(g_Lock);
  g_Commands = commands;
}

bool ContentReady() {
  auto ready = Commands().Ready;
  return ready && ready();
}

void CloseOpenContent(const std::string& gameData) {
  if (auto close = Commands().CloseOpenContent) return close(gameData);
  Missing("close the open content");
}

void OpenParentalDashboard(const std::string& url) {
  if (auto open = Commands().OpenParentalDashboard) return open(url);
  Missing("open the parents' dashboard");
}

void ContentCountryChanged() {
  if (auto changed = Commands().CountryChanged) return changed();
  Missing("fetch the content list for the new country");
}

}  // namespace vta
