#pragma once
// The toolkit's logger: one component that sends each message to up to four sinks, each with the lowest
// priority it takes: the engine log, an on-screen text, a log file, and an upload server (a file per
// message in "ServerLog/" of the persistent-data folder, sent by a frame task as {"logMessage": ...}; a
// failed upload is appended to the pending file, retried every pending_file_timout seconds).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "devtools/toolkit/Singleton.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace Lorvane {

enum class LOG_PRIORITY { ALL = 0, TEST = 1, DEBUG = 2, INFO = 3, WARNING = 4, ERROR = 5, FATAL = 6, NONE = 7 };
enum class LOG_ORDER { NEW_TO_OLD = 0, OLD_TO_NEW = 1 };

class Log : public Singleton<Log> {
 public:
  using Texts = std::vector<std::string>;

  // Settings.
  std::string customTagsRaw;
  std::vector<std::string> customTags;
  LOG_ORDER logOrder = LOG_ORDER::NEW_TO_OLD;
  bool useConsole = true;
  LOG_PRIORITY logPriorityConsole = LOG_PRIORITY::ALL;
  bool useUI = false;
  LOG_PRIORITY logPriorityUI = LOG_PRIORITY::INFO;
  engine::Text* textLogUI = nullptr;
  bool useFile = false;
  bool usePersitentDataPath = true;
  LOG_PRIORITY logPriorityFile = LOG_PRIORITY::INFO;
  std::string log_file = "log.txt";
  bool useServer = false;
  LOG_PRIORITY logPriorityServer = LOG_PRIORITY::WARNING;
  std::string request_url;
  std::string pending_file = "server_pending_file.txt";
  int pending_file_timout = 10;

  // Messages of each priority (one or more texts).
  static void Info(const Texts& texts);
  static void Warning(const Texts& texts);
  static void Error(const Texts& texts);
  static void Fatal(const Texts& texts);
  static void AddToLog(const Texts& texts);
  static void AddToLog(const std::string& className, const std::string& function, const std::string& message,
                       const std::string& exception = {}, const Texts& args = {});
  // Straight to the engine log, past the sinks.
  static void Debug(const Texts& texts);
  static void _Debug(const std::string& content);
  static void AddToDebug(const std::string& content);
  static bool ContainsTag(const std::string& tag);
  // Checks the tag against the custom tags; logs nothing.
  static void Test(const std::string& tag, const Texts& texts);

  void ClearUILog();

  // The text form of Info..Fatal: the time stamp, then " " and one text, or "\n\t" before each of several.
  static std::string Format(const Texts& texts);
  // "[" + the UTC date and time + "]".
  static std::string TimeStamp();

  // What the sinks hold.
  const std::string& UIText() const { return str_log; }
  const std::string& LogFileDirectory() const { return log_file_directory; }
  const std::string& PendingFilePath() const { return pending_file_path; }
  std::string LogFilePath() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void Dispatch(const std::string& message, LOG_PRIORITY priority);
  static void Send(const std::string& message, LOG_PRIORITY priority);
  engine::Routine Upload();

  LOG_ORDER _logOrder = LOG_ORDER::NEW_TO_OLD;
  std::string str_log;
  bool updateUI = false;
  std::string log_file_directory;
  std::string pending_file_directory;
  std::string pending_file_path;
  static int64_t idCounter;
};

}  // namespace Lorvane
