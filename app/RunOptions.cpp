/*
 * Turns command-line arguments into a RunOptions by looking each one up in a static table whose
 * rows carry the function that checks a value and writes it to its field. Such a function returns
 * a text when it refuses and an empty optional when it accepts. The parser stops at the first
 * refusal, so the result then still holds what earlier arguments set. Giving an option again
 * overwrites its field, except for --set and --tap, which collect. The help text is built from the
 * same rows.
 */
#include "app/RunOptions.h"

#include <charconv>

namespace vta {
namespace {

using Refusal = std::optional<std::string>;

// A whole number within [least, most]; nothing for any other text ("abc", "-5", "12x", "").
std::optional<long> WholeNumber(const std::string& text, long least, long most) {
  long value = 0;
  // from_chars skips no blanks and stops at the first foreign character, so the end check is what
  // refuses "12x" after 12 was read. A number too big for long comes back as an error in ec; "-5"
  // parses and falls to the range test.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return value;
}

Refusal NotWhole(const std::string& text, long least, long most) {
  return "\"" + text + "\" is not a whole number from " + std::to_string(least) + " to " + std::to_string(most);
}

Refusal Frames(RunOptions& o, const std::string& v) {
  // About 1.1 million million frames; the shift needs a long of more than 41 bits.
  constexpr long kMost = 1L << 40;
  auto n = WholeNumber(v, 0, kMost);
  if (!n) return NotWhole(v, 0, kMost);
  o.frames = *n;
  return {};
}

Refusal Fps(RunOptions& o, const std::string& v) {
  // The lower bound keeps 0 free, which RunOptions uses for the app's own rate, and the upper one
  // makes the cast to int lossless.
  auto n = WholeNumber(v, 1, 1000);
  if (!n) return NotWhole(v, 1, 1000);
  o.fps = static_cast<int>(*n);
  return {};
}

Refusal Set(RunOptions& o, const std::string& v) {
  // The first "=" splits, so "a=b=c" sets a to "b=c" and "a=" sets an empty value, while "=b" has
  // no key and is refused. Whether the key is known is checked later, in ApplySettings.
  const size_t eq = v.find('=');
  if (eq == std::string::npos || eq == 0) return "\"" + v + "\" is not KEY=VALUE";
  o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
  return {};
}

Refusal Level(RunOptions& o, const std::string& v) {
  o.logLevel = engine::ParseLogLevel(v);
  if (!o.logLevel) return "\"" + v + "\" is not one of error, warning, info, debug";
  return {};
}

// A switch: no value, sets its field.
template <bool RunOptions::*Field>
Refusal Flag(RunOptions& o, const std::string&) {
  o.*Field = true;
  return {};
}

Refusal NonEmpty(std::string& field, const std::string& v) {
  if (v.empty()) return std::string("needs a non-empty value");
  field = v;
  return {};
}

// Row order is the order of the help. An empty value name makes a row a flag, which decides in
// ParseRunOptions whether a value is demanded or refused.
const std::vector<RunOption> kTable = {
    {"--frames", "N", "run N frames, then quit like the app's own quit; alone it runs them back to back",
     Frames},
    {"--fps", "N", "frames per second (default: the app's target frame rate, 30, 60 after a touch)", Fps},
    {"--fast", "", "run frames back to back on the virtual clock instead of pacing them by the wall clock",
     Flag<&RunOptions::fast>},
    {"--realtime", "", "pace frames by the wall clock even with --frames",
     Flag<&RunOptions::realtime>},
    {"--data-dir", "DIR", "persistent-data folder (default: setting app.persistentDataPath, VTA_DATA_DIR, "
                          "or ~/.local/share/vta)",
     [](RunOptions& o, const std::string& v) { return NonEmpty(o.dataDir, v); }},
    {"--set", "KEY=VALUE", "override a setting (for example --set device.language=he)", Set},
    {"--log-level", "LEVEL", "error, warning, info (default) or debug; also the setting log.level", Level},
    {"--quiet", "", "print nothing of the log",
     Flag<&RunOptions::quiet>},
    {"--input", "FILE", "replay a script of taps, drags and keys (format in engine/ui/events/InputScript.h)",
     [](RunOptions& o, const std::string& v) { return NonEmpty(o.inputFile, v); }},
    {"--tap", "PATH", "tap a UI object (by path, or a point x,y) once it is there; may be repeated",
     [](RunOptions& o, const std::string& v) -> Refusal {
       if (v.empty()) return std::string("needs a non-empty value");
       o.taps.push_back(v);
       return {};
     }},
    {"--scene", "NAME", "open this scene alone instead of starting the app", [](RunOptions& o, const std::string& v) {
       return NonEmpty(o.scene, v);
     }},
    {"--list-scenes", "", "print the names of every registered scene and exit",
     Flag<&RunOptions::listScenes>},
    {"--dump-tree", "", "print the scene tree (active flags, UI texts, rectangles) when the run ends",
     Flag<&RunOptions::dumpTree>},
    {"--window", "", "show the app in a desktop window (mouse and touch as the pointer, Escape as back), "
                     "sound on the sound card and the default microphone; paced by the wall clock",
     Flag<&RunOptions::window>},
    {"--screenshot", "FILE", "write the frame after the last one (--frames, default 1) as a PNG",
     [](RunOptions& o, const std::string& v) { return NonEmpty(o.screenshot, v); }},
    {"--check-screen", "", "run the screen check on the frame after the last one (--frames, default 1): print "
                           "its violations with their object paths, exit status 1 when there are any",
     Flag<&RunOptions::checkScreen>},
    {"--help", "", "show this help",
     Flag<&RunOptions::help>},
};

}  // namespace

const std::vector<RunOption>& RunOptionTable() { return kTable; }

ParsedRunOptions ParseRunOptions(const std::vector<std::string>& args) {
  ParsedRunOptions parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Only arguments starting with "--" are split, at their first "=": "--set=device.language=he"
    // becomes --set with the value "device.language=he".
    if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.erase(eq);
    }
    if (name == "-h") name = "--help";
    const RunOption* option = nullptr;
    for (const RunOption& o : kTable)
      if (o.name == name) option = &o;
    if (!option) {
      parsed.error = "unknown option " + args[i];
      return parsed;
    }
    std::string value;
    if (!option->valueName.empty()) {
      // An inline value counts even when empty, so "--scene=" reaches NonEmpty and is refused
      // there instead of taking the next argument.
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        // Moving i on consumes the value, so the loop doesn't look it up as an option.
        value = args[++i];
      } else {
        parsed.error = name + " needs a value " + std::string(option->valueName);
        return parsed;
      }
    } else if (inlineValue) {
      parsed.error = name + " takes no value";
      return parsed;
    }
    if (auto refusal = option->apply(parsed.options, value)) {
      parsed.error = name + ": " + *refusal;
      return parsed;
    }
  }
  return parsed;
}

std::string HelpText() {
  std::string text =
      "Usage: vta [options]\n"
      "\n"
      "Runs the app headless: starts the engine, loads \"BootstrapScene\" and runs the frame loop, paced by the\n"
      "wall clock, until the app quits, --frames are done, or SIGINT/SIGTERM (a second signal ends at once).\n"
      "Exit status: 0 after a normal end, 1 when start-up or a frame failed, 2 for a refused option.\n"
      "\n"
      "Options:\n";
  for (const RunOption& o : kTable) {
    std::string left = "  " + std::string(o.name);
    if (!o.valueName.empty()) left += " " + std::string(o.valueName);
    // Pads the left column to 22 characters, so "  --frames N" gets 10 blanks; a longer one keeps
    // its length and gets two.
    if (left.size() < 22) left.resize(22, ' ');
    else left += "  ";
    text += left + std::string(o.help) + "\n";
  }
  return text;
}

std::string UsageLine() { return "Usage: vta [options]  (vta --help lists them)"; }

}  // namespace vta
