/*
 * Stamps messages, hands them to the sinks whose settings accept them, and uploads the server's
 * share in the background. The static entry points build the text and pass through Send to
 * Dispatch on the single instance. The on-screen text is only marked as changed there and copied
 * to the widget in FixedUpdate, while server messages become files that the Upload coroutine sends
 * and deletes. Start must run with useServer set before the server sink takes anything, because it
 * sets the folders.
 */
#include "devtools/toolkit/Log.h"

#include <fmt/format.h>

#include <chrono>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/math/Random.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "engine/util/TextCase.h"

namespace Lorvane {

int64_t Log::idCounter = 0;

namespace {

// 100-ns ticks from 1601-01-01 to 1970-01-01.
constexpr int64_t kFileTimeToUnixTicks = 116444736000000000;

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Reads the whole file and writes it back, so each append costs more as the file grows. A file
// that is not there yet counts as empty.
void AppendText(const std::string& path, const std::string& text) {
  const std::string old = engine::Files::ReadText(path).value_or("");
  engine::Files::WriteText(path, old + text);
}

}  // namespace

std::string Log::TimeStamp() {
  using namespace std::chrono;
  const engine::DateTime now = engine::DateTimes::Now();
  const auto days = floor<std::chrono::days>(now);
  // The day count is taken as days since 1970-01-01, and what is left of the current time gives
  // the clock part, cut to whole seconds. 5 March 2024 at 14:07:09 prints as [03/05/2024
  // 14:07:09].
  const year_month_day date{sys_days{days.time_since_epoch()}};
  const hh_mm_ss time{duration_cast<seconds>(now - days)};
  return fmt::format("[{:02}/{:02}/{:04} {:02}:{:02}:{:02}]", static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()), static_cast<int>(date.year()), time.hours().count(),
                     time.minutes().count(), time.seconds().count());
}

std::string Log::Format(const Texts& texts) {
  std::string out = TimeStamp();
  if (texts.size() == 1) return out + " " + texts.front();
  for (const std::string& text : texts) out += "\n\t" + text;
  return out;
}

// Without an instance the message is dropped.
void Log::Send(const std::string& message, LOG_PRIORITY priority) {
  if (Log* log = instance()) log->Dispatch(message, priority);
}

void Log::Info(const Texts& texts) { Send(Format(texts), LOG_PRIORITY::INFO); }
void Log::Warning(const Texts& texts) { Send(Format(texts), LOG_PRIORITY::WARNING); }
void Log::Error(const Texts& texts) { Send(Format(texts), LOG_PRIORITY::ERROR); }
void Log::Fatal(const Texts& texts) { Send(Format(texts), LOG_PRIORITY::FATAL); }

// Unlike Format, several texts share one line after the stamp, each led by a tab: "a" and "b" give
// "\ta\tb". These messages have DEBUG priority, which is below the default threshold of every sink
// but the console.
void Log::AddToLog(const Texts& texts) {
  std::string message = TimeStamp();
  if (texts.size() == 1) {
    message += " " + texts.front();
  } else {
    message += "\n";
    for (const std::string& text : texts) message += "\t" + text;
  }
  Send(message, LOG_PRIORITY::DEBUG);
}

void Log::AddToLog(const std::string& className, const std::string& function, const std::string& message,
                   const std::string& exception, const Texts& args) {
  std::string text = TimeStamp() + "\n\t" + className + "\t" + function + "\t" + message;
  if (!exception.empty()) text += "\t" + exception;
  if (!args.empty()) {
    text += "\tArgs:";
    for (const std::string& arg : args) text += "\t\t- " + arg;
  }
  Send(text + "\n", LOG_PRIORITY::DEBUG);
}

void Log::Debug(const Texts& texts) {
  std::string text;
  for (const std::string& item : texts) text += item + "\n";
  engine::Log::Info(text);
}

void Log::_Debug(const std::string& content) { engine::Log::Info(content); }
void Log::AddToDebug(const std::string& content) { engine::Log::Info(content); }

bool Log::ContainsTag(const std::string& tag) {
  Log* log = instance();
  if (!log) return false;
  // Both sides are put in upper case, so the match ignores case.
  const std::string wanted = engine::TextCase::ToUpper(tag);
  for (const std::string& custom : log->customTags)
    if (engine::TextCase::ToUpper(custom) == wanted) return true;
  return false;
}

void Log::Test(const std::string& tag, const Texts&) {
  if (!tag.empty()) ContainsTag(tag);
}

// Only raises the flag; the widget itself changes at the next FixedUpdate.
void Log::ClearUILog() {
  str_log.clear();
  updateUI = true;
}

std::string Log::LogFilePath() const {
  return usePersitentDataPath ? engine::Application::PersistentDataPath() + "/" + log_file : log_file;
}

void Log::Awake() {
  Singleton<Log>::Awake();
  if (textLogUI) textLogUI->text.clear();
  customTags.clear();
  // Empty pieces are skipped but spaces are kept: "net;; ui" gives "net" and " ui".
  std::stringstream in(customTagsRaw);
  for (std::string tag; std::getline(in, tag, ';');)
    if (!tag.empty()) customTags.push_back(tag);
  std::string text = "Custom Tags [" + customTagsRaw + "]\n";
  for (const std::string& tag : customTags) text += " - " + tag + "\n";
  engine::Log::Info(text);
}

void Log::Start() {
  // Dispatch uses this copy, so a change of logOrder after Start has no effect on the running log.
  // Clearing next also drops UI text gathered before Start.
  _logOrder = logOrder;
  ClearUILog();
  if (!useServer) return;
  log_file_directory = engine::Application::PersistentDataPath() + "/ServerLog/";
  pending_file_directory = engine::Application::PersistentDataPath() + "/ServerLog/Pending/";
  engine::Files::CreateDirectories(log_file_directory);
  engine::Files::CreateDirectories(pending_file_directory);
  pending_file_path = pending_file_directory + pending_file;
  engine::Log::Info("Pending File Path: " + pending_file_path);
  StartCoroutine(Upload());
}

// However many messages arrive between two steps, the widget's text is set once.
void Log::FixedUpdate() {
  if (!updateUI) return;
  updateUI = false;
  if (textLogUI) textLogUI->text = str_log;
}

void Log::Dispatch(const std::string& message, LOG_PRIORITY priority) {
  // A sink takes its lowest priority and everything above it: with INFO (3) it takes WARNING (4)
  // but not DEBUG (2). NONE is tested apart, so it shuts the sink even for a message of priority
  // NONE.
  auto takes = [priority](bool enabled, LOG_PRIORITY lowest) {
    return enabled && lowest != LOG_PRIORITY::NONE && priority >= lowest;
  };
  if (takes(useConsole, logPriorityConsole)) engine::Log::Info(message);
  if (takes(useUI, logPriorityUI)) {
    str_log = _logOrder == LOG_ORDER::OLD_TO_NEW ? str_log + "\n" + message : message + "\n" + str_log;
    updateUI = true;
  }
  if (takes(useFile, logPriorityFile)) AppendText(LogFilePath(), message + "\n");
  // The folder name stays empty until Start has set up the server sink; the test keeps earlier
  // messages from being written to a bare file name.
  if (takes(useServer, logPriorityServer) && !log_file_directory.empty()) {
    // Moves the clock's ticks to a count from 1601: the Unix epoch's own ticks are taken off and
    // the constant added, so the epoch itself would give 116444736000000000.
    const int64_t fileTime = engine::Clock::Ticks() - engine::DateTimes::UnixEpoch().time_since_epoch().count() +
                             kFileTimeToUnixTicks;
    // The counter has a fixed width so that messages of the same tick upload in the order they were
    // written (the folder is read in name order): unpadded, "10" would sort before "9".
    const std::string name = fmt::format("log_{}_{:010}_{}.txt", fileTime, idCounter++,
                                         engine::Random::Range(0, std::numeric_limits<int>::max()));
    // The indented breaks of a multi-text message become "&&&" here, and Upload turns the
    // remaining breaks into "###". A stamp with texts a and b is thus sent as "[...]&&&a&&&b###".
    engine::Files::WriteText(log_file_directory + name, ReplaceAll(message, "\n\t", "&&&") + "\n");
  }
}

// Loops for as long as the coroutine lives, handling one folder per pass. Each pass yields at
// least once, on the wait or on a request, so the loop cannot hold up a frame for good.
engine::Routine Log::Upload() {
  float backOff = 0;
  // Starting two timeouts back (-20 with the default 10) makes the first pass scan the pending
  // folder, picking up what an earlier run left behind.
  float lastPendingScan = -2.0f * static_cast<float>(pending_file_timout);
  for (;;) {
    const float now = engine::Time::RealtimeSinceStartup();
    const bool pending = now - lastPendingScan > static_cast<float>(pending_file_timout);
    const std::string folder = pending ? pending_file_directory : log_file_directory;
    if (pending) lastPendingScan = now;
    std::vector<std::string> files;
    for (const std::string& name : engine::Files::List(folder))
      if (!engine::Files::IsDirectory(folder + name)) files.push_back(name);
    if (files.empty()) {
      // The wait grows by a second with each empty pass, up to 5 seconds.
      backOff = std::min(backOff + 1.0f, 5.0f);
      engine::WaitForSecondsRealtime wait{backOff};
      co_yield wait;
      continue;
    }
    for (const std::string& name : files) {
      const std::string path = folder + name;
      const std::string text = engine::Files::ReadText(path).value_or("");
      // Line breaks travel as "###"; the rest is written as a JSON string.
      engine::JsonWriter json;
      json.BeginObject();
      json.Key("logMessage");
      json.String(ReplaceAll(text, "\n", "###"));
      json.EndObject();
      const std::string body = json.Take();
      std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Post(request_url, body);
      request->SetRequestHeader("Content-Type", "application/json");
      request->SetMaxBodyBytes(1 << 20);
      request->Send();
      co_yield request;
      // Another success code, such as 204, counts as a failure here.
      if (request->Result() == engine::WebResult::Success && request->ResponseCode() == 200) {
        engine::Files::Delete(path);
        continue;
      }
      engine::Log::Info("Error (" + std::to_string(request->ResponseCode()) + ") at: " + name);
      // A failed message moves to the single pending file, whose whole content later goes out as
      // one request. Appending before deleting means that a stop in between repeats the message
      // and does not lose it. A failure from the pending folder leaves its file in place for the
      // next scan.
      if (!pending) {
        AppendText(pending_file_path, text);
        engine::Files::Delete(path);
      }
    }
  }
}

}  // namespace Lorvane
