/*
 * Parses a line-based text script of taps, drags, keys and typing, and plays it back as simulated
 * input. Parsing turns each non-empty line into one step and throws on the first bad line, naming
 * its number. The player waits until a step is due and its targets resolve, then expands it into a
 * queue of small actions. Each Poll runs at most one action, so it is meant to be called once per
 * frame. When the queue empties, that frame and time become the base for relative stamps.
 */
#include "engine/ui/events/InputScript.h"

#include <charconv>
#include <deque>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "engine/device/system/Application.h"
#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

[[noreturn]] void Fail(int line, const std::string& why) {
  throw std::invalid_argument("line " + std::to_string(line) + ": " + why);
}

// Stamps and points beyond these are no script's: refused before they become frame numbers or coordinates.
constexpr double kLargestStamp = 1e9;
constexpr double kLargestCoordinate = 1e6;

// Succeeds when the whole text is one number in range: "12x" fails because parsing stops before
// the end, and NaN fails the range comparison.
bool ParseNumber(std::string_view text, double& out, double largest) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= -largest && out <= largest;
}

bool ParseCount(std::string_view text, int& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 1;
}

// "@12", "@1.5s", "+3", "+0.5s".
void ParseStamp(std::string_view word, int line, InputStep& step) {
  // ParseLine calls this for words starting with '@' or '+', so the first character exists.
  // "+0.5s" becomes relative, in seconds, 0.5.
  step.relative = word[0] == '+';
  std::string_view number = word.substr(1);
  step.stamp = InputStep::Stamp::Frame;
  if (!number.empty() && number.back() == 's') {
    step.stamp = InputStep::Stamp::Seconds;
    number.remove_suffix(1);
  }
  // A bare "@" leaves an empty number and is rejected here too.
  if (!ParseNumber(number, step.at, kLargestStamp) || step.at < 0)
    Fail(line, "bad stamp \"" + std::string(word) + "\" (0 to " + std::to_string(static_cast<int64_t>(kLargestStamp)) + ")");
  // Truncation exposes a fraction: 1.5 becomes 1 and differs. The cast cannot overflow, as the
  // stamp is already limited to 1e9.
  if (step.stamp == InputStep::Stamp::Frame && step.at != static_cast<double>(static_cast<int64_t>(step.at)))
    Fail(line, "a frame stamp is a whole number: \"" + std::string(word) + "\"");
}

// "x,y" is a point; anything else is an object path.
InputTarget ParseTarget(const std::string& word, int line) {
  InputTarget target;
  const size_t comma = word.find(',');
  if (comma == std::string::npos) {
    target.path = word;
    return target;
  }
  // Splits at the first comma: "120,40" gives (120, 40), while "1,2,3" fails because "2,3" is not
  // a number. An object path therefore cannot contain a comma.
  double x = 0, y = 0;
  if (!ParseNumber(std::string_view(word).substr(0, comma), x, kLargestCoordinate) ||
      !ParseNumber(std::string_view(word).substr(comma + 1), y, kLargestCoordinate))
    Fail(line, "bad point \"" + word + "\" (expected x,y)");
  target.point = {static_cast<float>(x), static_cast<float>(y)};
  return target;
}

// The text of a `type` step: the rest of the line after the action word, its escapes resolved.
std::string TypedText(std::string_view rest, int line) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
  std::string text;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '\\') {
      text += rest[i];
      continue;
    }
    // Steps onto the escaped character. Blanks were trimmed before this loop, so a backslash
    // followed only by blanks also ends up here as an error.
    if (++i >= rest.size()) Fail(line, "a '\\' at the end of the text");
    switch (rest[i]) {
      case 'n': text += '\n'; break;
      case 'b': text += '\b'; break;
      case '#': text += '#'; break;
      case '\\': text += '\\'; break;
      default: Fail(line, std::string("unknown escape \"\\") + rest[i] + "\"");
    }
  }
  if (text.empty()) Fail(line, "nothing to type");
  return text;
}

// The line without its comment: from the first '#' that no '\\' escapes.
std::string WithoutComment(const std::string& raw) {
  for (size_t i = 0; i < raw.size(); ++i) {
    // Skips the escaped character but leaves the escape in place for TypedText: "type a\#b # note"
    // becomes "type a\#b ".
    if (raw[i] == '\\') ++i;
    else if (raw[i] == '#') return raw.substr(0, i);
  }
  return raw;
}

// Expects at least one word. The index i moves past the optional stamp and the action, so words[i]
// is the first argument and args counts what remains.
InputStep ParseLine(const std::vector<std::string>& words, const std::string& raw, int line) {
  InputStep step;
  step.line = line;
  size_t i = 0;
  if (words[0][0] == '@' || words[0][0] == '+') ParseStamp(words[i++], line, step);
  if (i >= words.size()) Fail(line, "a stamp without an action");
  const std::string& action = words[i++];
  const size_t args = words.size() - i;
  auto need = [&](size_t least, size_t most) {
    if (args < least || args > most) Fail(line, "wrong number of arguments for \"" + action + "\"");
  };
  // Reads an optional frame count at the given argument position; when it is absent, step.frames
  // keeps the value it had.
  auto frames = [&](size_t at) {
    if (args > at && !ParseCount(words[i + at], step.frames)) Fail(line, "bad frame count \"" + words[i + at] + "\"");
  };
  if (action == "tap" || action == "press") {
    need(1, 1);
    step.action = action == "tap" ? InputStep::Action::Tap : InputStep::Action::Press;
    step.target = ParseTarget(words[i], line);
  } else if (action == "move") {
    need(1, 2);
    step.action = InputStep::Action::Move;
    step.target = ParseTarget(words[i], line);
    frames(1);
  } else if (action == "release") {
    need(0, 0);
    step.action = InputStep::Action::Release;
  } else if (action == "drag") {
    need(2, 3);
    step.action = InputStep::Action::Drag;
    step.target = ParseTarget(words[i], line);
    step.to = ParseTarget(words[i + 1], line);
    // Set before the optional count is read, so it serves as the default for a drag.
    step.frames = 5;
    frames(2);
  } else if (action == "key") {
    need(1, 1);
    step.action = InputStep::Action::Key;
    auto key = ParseKeyCode(words[i]);
    if (!key) Fail(line, "unknown key \"" + words[i] + "\"");
    step.key = *key;
  } else if (action == "type") {
    if (args == 0) Fail(line, "nothing to type");
    step.action = InputStep::Action::Type;
    // The text starts after the action word (the first occurrence past any stamp).
    const size_t stampEnd = i >= 2 ? raw.find(words[0]) + words[0].size() : 0;
    // The text is cut from the raw line rather than joined from the words, which keeps runs of
    // blanks inside it.
    const size_t at = raw.find(action, stampEnd) + action.size();
    step.text = TypedText(std::string_view(raw).substr(at), line);
  } else if (action == "quit") {
    need(0, 0);
    step.action = InputStep::Action::Quit;
  } else {
    Fail(line, "unknown action \"" + action + "\"");
  }
  return step;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text) {
  InputScript script;
  std::istringstream lines{std::string(text)};
  std::string raw;
  int line = 0;
  while (std::getline(lines, raw)) {
    // Counted before anything is skipped, so blank and comment lines keep the reported numbers in
    // step with the text.
    ++line;
    raw = WithoutComment(raw);
    std::istringstream in(raw);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (!words.empty()) script.m_steps.push_back(ParseLine(words, raw, line));
  }
  return script;
}

InputScript InputScript::Load(const std::string& path) {
  auto text = Files::ReadText(path);
  if (!text) throw std::runtime_error("cannot read the input script " + path);
  return Parse(*text);
}

// The target goes through the normal parser, so one containing a blank is rejected as a wrong
// number of arguments.
InputScript InputScript::SingleTap(const std::string& target) { return Parse("tap " + target); }

struct InputScriptPlayer::State {
  std::vector<InputStep> steps;
  float waitLimit = 10.0f;
  // Index of the next step to start. It advances when a step is expanded or given up, so pending
  // may still hold actions of the step before it.
  size_t next = 0;
  std::deque<std::function<void()>> pending;  // one per frame
  // Frame and time at which the last step's queue emptied. Both start at 0, so a relative stamp on
  // the first step counts from zero.
  int64_t endFrame = 0;
  double endTime = 0;
  std::optional<double> waitingSince;
  // Where the simulated touch was last put; a later move step starts from here.
  Vector2 lastPoint;

  static double Now() { return Time::UnscaledElapsed(); }

  bool Due(const InputStep& step) const {
    switch (step.stamp) {
      case InputStep::Stamp::None: return true;
      case InputStep::Stamp::Frame:
        // With endFrame 40, "+3" is due from frame 43, while "@3" is due from frame 3. A stamp
        // that has already passed is due at once.
        return static_cast<double>(Time::FrameCount() - (step.relative ? endFrame : 0)) >= step.at;
      // The small tolerance keeps floating-point rounding from delaying a step by a frame.
      case InputStep::Stamp::Seconds: return Now() - (step.relative ? endTime : 0.0) >= step.at - 1e-6;
    }
    return true;
  }

  // The target's screen point; nothing while its object is not there.
  std::optional<Vector2> Resolve(const InputTarget& target) const {
    // Steps that take no target, such as release, also have an empty path and so resolve
    // immediately.
    if (target.path.empty()) return target.point;
    SceneObject* object = Find(target.path);
    if (!object) return std::nullopt;
    return RectTransformUtility::ScreenCenterOf(*object);
  }

  // Queues the step's actions without running them. Targets were resolved by the caller, so an
  // object that moves during a drag is not followed.
  void Expand(const InputStep& step, Vector2 from, Vector2 to) {
    auto begin = [this](Vector2 p) {
      return [this, p] {
        // A simulated touch needs an event system to turn it into UI events, so one is made if
        // there is none.
        EventSystem::EnsureCurrent();
        Input::BeginTouch(0, p);
        lastPoint = p;
      };
    };
    auto end = [] { Input::EndTouch(0); };
    auto moves = [this](Vector2 a, Vector2 b, int frames) {
      // Starts at 1 because the touch is already at a. From x 0 to 100 in 5 frames the points are
      // 20, 40, 60, 80 and 100, ending on b.
      for (int i = 1; i <= frames; ++i) {
        Vector2 p = Vector2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(frames));
        pending.push_back([this, p] {
          Input::MoveTouch(0, p);
          lastPoint = p;
        });
      }
    };
    switch (step.action) {
      case InputStep::Action::Tap:
        // Down and up are separate entries, so they fall on different frames and the input is seen
        // held in between.
        pending.push_back(begin(from));
        pending.push_back(end);
        break;
      case InputStep::Action::Press: pending.push_back(begin(from)); break;
      // For a move, from holds the destination. lastPoint is settled by now, since a step expands
      // only after the previous queue is empty.
      case InputStep::Action::Move: moves(lastPoint, from, step.frames); break;
      case InputStep::Action::Release: pending.push_back(end); break;
      case InputStep::Action::Drag:
        // Press and release add two entries to the moves, so the default drag takes 7 frames.
        pending.push_back(begin(from));
        moves(from, to, step.frames);
        pending.push_back(end);
        break;
      case InputStep::Action::Key: {
        KeyCode key = step.key;
        pending.push_back([key] { Input::PressKey(key); });
        pending.push_back([key] { Input::ReleaseKey(key); });
        break;
      }
      case InputStep::Action::Type: {
        const std::string text = step.text;
        const int line = step.line;
        // Focus is checked when the action runs. A missing input field is logged, but the text is
        // sent regardless.
        pending.push_back([text, line] {
          EventSystem* events = EventSystem::Current();
          SceneObject* focused = events ? events->CurrentSelectedGameObject() : nullptr;
          if (!focused || !focused->GetComponent<InputField>())
            Log::Error("[Input] line " + std::to_string(line) + ": no input field has the focus to type into");
          Input::TypeText(text);
        });
        break;
      }
      case InputStep::Action::Quit: pending.push_back([] { Application::Quit(); }); break;
    }
  }

  void Frame() {
    // A step that starts here also runs its first action in this same call; the second check
    // covers a step that is not ready.
    if (pending.empty()) StartNextStep();
    if (pending.empty()) return;
    auto action = std::move(pending.front());
    // Removed before it runs, so the emptiness test below means that this was the step's last
    // action.
    pending.pop_front();
    action();
    if (pending.empty()) {
      endFrame = Time::FrameCount();
      endTime = Now();
    }
  }

  void StartNextStep() {
    if (next >= steps.size()) return;
    const InputStep& step = steps[next];
    if (!Due(step)) return;
    const std::string where = "[Input] line " + std::to_string(step.line) + ": ";
    try {
      auto from = Resolve(step.target);
      // Other actions get a dummy point, so the check below depends on the first target alone.
      auto to = step.action == InputStep::Action::Drag ? Resolve(step.to) : std::optional<Vector2>(Vector2{});
      if (!from || !to) {
        if (!waitingSince) waitingSince = Now();
        // Returning leaves next unchanged, so the step is retried on the next Poll. With a limit
        // of 10 and a first miss at 2 s, it is given up from 12 s on.
        if (Now() - *waitingSince < waitLimit) return;
        Log::Error(where + "no active object at " + (from ? step.to.path : step.target.path));
      } else {
        Log::Debug(where + "step starts");
        Expand(step, *from, *to);
      }
    } catch (const std::exception& e) {
      Log::Error(where + e.what());
    }
    // Reached after a start, a timeout or an exception alike, so one failing step does not hold up
    // the script. Clearing the wait gives the next step its full limit.
    waitingSince.reset();
    ++next;
  }
};

InputScriptPlayer::InputScriptPlayer(InputScript script, float waitForObjectSeconds)
    : m_state(std::make_unique<State>()) {
  m_state->steps = script.Steps();
  m_state->waitLimit = waitForObjectSeconds;
}

// Defined here because destroying the unique_ptr needs the complete State type.
InputScriptPlayer::~InputScriptPlayer() = default;

void InputScriptPlayer::Poll() { m_state->Frame(); }

// Both conditions are needed: next already points past the last step while that step's actions are
// still queued.
bool InputScriptPlayer::Done() const { return m_state->next >= m_state->steps.size() && m_state->pending.empty(); }

}  // namespace engine
