#pragma once
// The story player's logger: engine log messages with the prefix "StoryPlayer: ", below a minimum level
// dropped. The minimum level comes from the story's export settings when a story is rendered.

#include <string_view>

#include "engine/core/Log.h"

namespace vta {

class StoryLogger {
 public:
  static constexpr std::string_view Prefix = "StoryPlayer: ";

  static void SetMinimumLevel(engine::LogLevel level);
  static engine::LogLevel MinimumLevel();

  static void Info(std::string_view message) { Write(engine::LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(engine::LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(engine::LogLevel::Error, message); }
  static void Write(engine::LogLevel level, std::string_view message);
};

}  // namespace vta
