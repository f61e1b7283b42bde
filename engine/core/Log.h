#pragma once
// The engine log: levels, a global on/off switch and sinks. Any thread may log; sinks are called under
// one lock, in the order they were added. Debug lines reach the sinks and the console only when the
// console level lets them through; the console prints from its level up (Info by default).

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2, Exception = 3 };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Debug(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(std::string_view message);
  static void Exception(const std::exception& e);
  static void Exception(std::exception_ptr e);
  static void Write(LogLevel level, std::string_view message);

  // When disabled nothing reaches any sink (start-up switches the log off in release builds).
  static void SetEnabled(bool enabled);
  static bool Enabled();

  // The standard-error sink is installed by default; tests switch it off to keep their output quiet.
  static void SetConsoleOutput(bool enabled);
  // The lowest level the console prints; Debug also lets debug lines reach the sinks.
  static void SetConsoleLevel(LogLevel level);
  static LogLevel ConsoleLevel();

  // Adds a sink; the returned id removes it again.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

const char* ToString(LogLevel level);
// "debug", "info", "warning" or "error" (any case); nothing for another text.
std::optional<LogLevel> ParseLogLevel(std::string_view text);

// Runs f; an exception it throws is written to the log as an exception instead of propagating, the way
// the frame loop treats what components throw.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

}  // namespace engine
