#pragma once
// A small script of taps, drags and keys, played into the engine's input without a window. The runner
// replays one from a file (`vta --input FILE`); tests use the same format.
//
// One step per line; '#' starts a comment. A line is an optional stamp, an action and its targets:
//
//   @40          tap ARWarning/ConfirmButton    # at frame 40 (frames counted from the engine's start)
//   @2.5s        tap 960,540                    # at 2.5 s of unscaled time
//   +10          key Escape                     # 10 frames after the previous step ended
//   +0.5s        drag 100,500 900,500 8         # half a second later, over 8 frames
//                quit                           # no stamp: right after the previous step
//
// Actions: `tap T`, `press T`, `move T [frames]`, `release`, `drag T T [frames]`, `key NAME`, `type TEXT`,
// `quit`. `type` types the rest of the line into the focused input field (`\n` ends the edit, `\b`
// deletes a character, `\#` and `\\` are a '#' and a '\').
// A target T is a screen point "x,y" (pixels, origin bottom left) or the path of an active UI object
// ("Canvas/Panel/OkButton"), whose centre is taken when the step runs. A step whose object is not there
// yet waits for it, and is given up with an error after the player's wait limit.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/device/input/Input.h"
#include "engine/math/Math.h"

namespace engine {

struct InputTarget {
  std::string path;  // empty: the point
  Vector2 point;
};

struct InputStep {
  enum class Action { Tap, Press, Move, Release, Drag, Key, Type, Quit };
  enum class Stamp { None, Frame, Seconds };
  Stamp stamp = Stamp::None;
  bool relative = false;  // counted from the end of the previous step
  double at = 0;          // frames or seconds
  Action action = Action::Tap;
  InputTarget target;
  InputTarget to;  // drag's end
  int frames = 1;  // move and drag
  KeyCode key = KeyCode::None;
  std::string text;  // type
  int line = 0;
};

class InputScript {
 public:
  // Throws std::invalid_argument ("line N: ...") for a malformed line.
  static InputScript Parse(std::string_view text);
  // Reads and parses a file; throws std::runtime_error when it cannot be read.
  static InputScript Load(const std::string& path);
  // One tap on an object path or point, as `--tap` asks for.
  static InputScript SingleTap(const std::string& target);

  const std::vector<InputStep>& Steps() const { return m_steps; }

 private:
  std::vector<InputStep> m_steps;
};

// Plays a script as the engine's input source (Platform::SetInputSource), one input event per frame,
// before the frame's input is applied. Finger 0 does the touches.
class InputScriptPlayer final : public InputSource {
 public:
  explicit InputScriptPlayer(InputScript script, float waitForObjectSeconds = 10.0f);
  ~InputScriptPlayer() override;
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  void Poll() override;
  bool Done() const;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace engine
