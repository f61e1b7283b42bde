#pragma once
// The command line of `vta`: one table of options (name, value, help, how it is applied), so a new
// option is one more row. Parsing checks every value; the first bad one is the error.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace vta {

struct RunOptions {
  std::optional<long> frames;  // run this many frames, then quit
  int fps = 0;                 // 0: the app's own target frame rate
  bool fast = false;           // back-to-back frames on the virtual clock
  bool realtime = false;       // wall-clock pacing even with --frames
  std::string dataDir;
  std::vector<std::pair<std::string, std::string>> settings;  // --set, in order
  std::optional<engine::LogLevel> logLevel;
  bool quiet = false;
  std::string inputFile;
  std::vector<std::string> taps;
  std::string scene;
  bool dumpTree = false;
  bool listScenes = false;
  bool window = false;     // a desktop window (wall-clock pacing)
  std::string screenshot;  // a PNG of the frame after the last one
  bool checkScreen = false;  // the screen check on the frame after the last one
  bool help = false;

  // Frames run back to back on the virtual clock: --fast, or --frames without --realtime or a window.
  bool VirtualClock() const { return fast || (frames.has_value() && !realtime && !window); }
};

struct RunOption {
  std::string_view name;       // "--frames"
  std::string_view valueName;  // "N"; empty for a flag
  std::string_view help;
  // Applies the value (empty for a flag); returns why it is refused, or nothing.
  std::optional<std::string> (*apply)(RunOptions& options, const std::string& value);
};

const std::vector<RunOption>& RunOptionTable();

struct ParsedRunOptions {
  RunOptions options;
  std::optional<std::string> error;  // "--frames: "abc" is not a whole number of at least 0"
};
ParsedRunOptions ParseRunOptions(const std::vector<std::string>& args);

// "Usage: vta [options]" and the table's help, for --help.
std::string HelpText();
// The one line printed under a refused option.
std::string UsageLine();

}  // namespace vta
