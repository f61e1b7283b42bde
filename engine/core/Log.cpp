/*
 * Sends each message through one function, Write, which filters it, prints it to standard error
 * and hands it to the sinks. The switches and the console level are atomics, read before or
 * without regard to the mutex, while the sink list is touched only under it. ParseLogLevel stands
 * apart and turns text into a level.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cctype>
#include <string>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  // Recursive, so a sink that logs enters Write again on the same thread without deadlocking.
  std::recursive_mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  std::atomic<bool> enabled{true};
  std::atomic<bool> console{true};
  std::atomic<int> consoleLevel{static_cast<int>(LogLevel::Info)};
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
  }
  // Reached only by a number cast to LogLevel that matches no enumerator.
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  if (!s.enabled.load()) return;
  const int threshold = s.consoleLevel.load();
  // Only Debug is held back from the sinks by the console level. With the level at Warning (1), an
  // Info message (0) passes here, is not printed, and still reaches every sink.
  if (level == LogLevel::Debug && threshold > static_cast<int>(LogLevel::Debug)) return;
  // The copy gives the print below a terminated string, which a string_view does not promise.
  LogEntry entry{level, std::string(message)};
  std::lock_guard lock(s.mutex);
  if (s.console.load() && static_cast<int>(level) >= threshold) {
    std::fprintf(stderr, "[%s] %s\n", ToString(level), entry.message.c_str());
  }
  for (auto& [id, sink] : s.sinks) sink(entry);
}

void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Exception(std::string_view message) { Write(LogLevel::Exception, message); }
void Log::Exception(const std::exception& e) { Write(LogLevel::Exception, e.what()); }
void Log::Exception(std::exception_ptr e) {
  // Rethrowing a null exception_ptr is undefined behaviour.
  if (!e) return;
  // An exception_ptr can't be read directly, so it is thrown again here to get at its text.
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    Write(LogLevel::Exception, ex.what());
  } catch (...) {
    Write(LogLevel::Exception, "unknown exception");
  }
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled.load(); }
void Log::SetConsoleOutput(bool enabled) { State().console = enabled; }
void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = static_cast<int>(level); }
LogLevel Log::ConsoleLevel() { return static_cast<LogLevel>(State().consoleLevel.load()); }

std::optional<LogLevel> ParseLogLevel(std::string_view text) {
  std::string lower;
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
  // which a plain char can hold.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "debug") return LogLevel::Debug;
  if (lower == "info") return LogLevel::Info;
  if (lower == "warning") return LogLevel::Warning;
  if (lower == "error") return LogLevel::Error;
  return std::nullopt;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count up and are not handed out again after a removal, so an old id can't remove a newer
  // sink.
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

}  // namespace engine
