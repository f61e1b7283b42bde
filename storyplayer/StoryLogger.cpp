/*
 * Keeps the minimum level in one atomic shared by all callers and drops lower messages before the
 * prefixed line is built. The first SetMinimumLevel also arranges a return to Info at engine
 * shutdown.
 */
#include "storyplayer/StoryLogger.h"

#include <atomic>
#include <string>

#include "engine/core/Engine.h"

namespace vta {
namespace {

std::atomic<int> s_minimum{static_cast<int>(engine::LogLevel::Info)};

void ResetAtShutdown() {
  // A static initialiser runs once, so repeated calls register a single callback.
  static const bool registered = [] {
    engine::Engine::AtShutdown([] { s_minimum = static_cast<int>(engine::LogLevel::Info); });
    return true;
  }();
  (void)registered;
}

}  // namespace

void StoryLogger::SetMinimumLevel(engine::LogLevel level) {
  ResetAtShutdown();
  s_minimum = static_cast<int>(level);
}

engine::LogLevel StoryLogger::MinimumLevel() { return static_cast<engine::LogLevel>(s_minimum.load()); }

void StoryLogger::Write(engine::LogLevel level, std::string_view message) {
  if (static_cast<int>(level) < s_minimum.load()) return;
  std::string line(Prefix);
  line += message;
  engine::Log::Write(level, line);
}

}  // namespace vta
