/*
 * Turns a queue of injected touch, mouse, key and text events into the state that the reading
 * calls see for one frame. Injecting calls append to the queue; Update clears the previous frame's
 * one-frame flags, applies what it can and keeps the rest for the next frame. Readers of that
 * state call Sync first, so the first read in a frame applies the queue even ahead of the engine's
 * input phase. Sensor values, the multi-touch switch and the vibration count skip the queue and
 * change at once.
 */
#include "engine/device/input/Input.h"

#include <algorithm>
#include <deque>
#include <set>
#include <stdexcept>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

enum class EventKind { TouchBegin, TouchMove, TouchEnd, TouchCancel, MouseMove, MouseDown, MouseUp, Scroll, KeyDown, KeyUp, Text };

struct Event {
  EventKind kind;
  int id = 0;  // finger, mouse button or key
  // The target for touches and mouse moves; for Scroll it carries the delta instead.
  Vector2 position;
  std::string text;
};

struct TouchState {
  Touch touch;
  // Unscaled time of the touch's last begin, move or end, from which its next event works out
  // deltaTime.
  float lastChange = 0;
};

struct InputState {
  std::vector<TouchState> touches;
  // Copy of the touches made at the end of Update, which is what readers get; events still in the
  // queue do not show in it.
  std::vector<Touch> touchView;
  bool multiTouch = true;

  bool mousePresent = false;
  Vector2 mousePosition;
  Vector2 scrollDelta;
  // Held lasts from press to release, while the down and up flags are cleared at the start of each
  // applied frame.
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};
  bool mouseUp[3] = {false, false, false};

  std::set<KeyCode> keysHeld, keysDown, keysUp;
  std::string inputString;

  Gyroscope gyro;
  bool gyroSupported = true;
  Vector3 acceleration{0, 0, -1};
  int vibrations = 0;

  std::deque<Event> pending;
  // Frame in which the queue was last applied; -1 stands for none yet.
  int64_t syncedFrame = -1;

  // Engine that has the input hook; when another engine becomes current, EnsureHook registers with
  // that one too.
  Engine* hookedEngine = nullptr;
  int hookId = 0;
};

InputState& S() { return EngineState<InputState>(); }

// The engine's input phase applies the injected events; registered once per engine, on first use.
void EnsureHook() {
  if (!Engine::Exists()) return;
  InputState& s = S();
  Engine* current = &Engine::Current();
  if (s.hookedEngine == current) return;
  s.hookedEngine = current;
  s.hookId = current->AddHook(FramePhase::Input, [] { Input::Update(); });
}

// Brings the state up to the current frame before it is read.
void Sync() {
  EnsureHook();
  // Without an engine there is no frame count to compare with, so nothing is applied here and
  // Update has to be called directly.
  if (Engine::Exists() && S().syncedFrame != Time::FrameCount()) Input::Update();
}

// The pointer leads into the touches vector and holds only until a touch is added or removed.
TouchState* FindTouch(int fingerId) {
  for (auto& t : S().touches)
    if (t.touch.fingerId == fingerId) return &t;
  return nullptr;
}

void Push(Event e) {
  EnsureHook();
  S().pending.push_back(std::move(e));
}

// Guards the three-element button arrays: for other numbers the readers return false and the
// events are dropped.
bool ValidButton(int button) { return button >= 0 && button < 3; }

// Applies one event; false when it must wait for the next frame (a second press or release of the same
// touch, button or key within one frame).
bool Apply(const Event& e, std::set<int>& touchedIds, std::set<int>& buttons, std::set<KeyCode>& keys) {
  // Each return of false comes before any change to the state, so the same event can be applied
  // afresh in the next frame. The three sets record which touches, buttons and keys have already
  // changed, and they last for one Update.
  InputState& s = S();
  float now = Engine::Exists() ? Time::UnscaledElapsed() : 0.0f;
  switch (e.kind) {
    case EventKind::TouchBegin: {
      if (touchedIds.count(e.id)) return false;
      if (TouchState* existing = FindTouch(e.id)) {
        if (existing->touch.phase != TouchPhase::Ended && existing->touch.phase != TouchPhase::Canceled) {
          Log::Warning("Input: touch " + std::to_string(e.id) + " began twice; the second start is ignored");
          return true;
        }
        std::erase_if(s.touches, [&](const TouchState& t) { return t.touch.fingerId == e.id; });
      }
      // With multi-touch off a further finger is used up here without a touch; its later moves and
      // its end then find nothing to act on.
      if (!s.multiTouch && !s.touches.empty()) return true;
      TouchState t;
      t.touch.fingerId = e.id;
      t.touch.position = t.touch.rawPosition = e.position;
      t.touch.phase = TouchPhase::Began;
      t.lastChange = now;
      s.touches.push_back(t);
      // From here on an end of this finger has to wait, so a begin and an end injected together
      // show as Began in this frame and Ended in the next.
      touchedIds.insert(e.id);
      return true;
    }
    case EventKind::TouchMove: {
      TouchState* t = FindTouch(e.id);
      if (!t || t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) {
        if (touchedIds.count(e.id)) return false;
        return true;  // a move of a touch that is not down is dropped
      }
      // Adds up over several moves in a frame: going from x = 0 to 3 and then to 5 gives 3 + 2 =
      // 5. Update zeroes it for the next frame.
      t->touch.deltaPosition += e.position - t->touch.position;
      t->touch.position = t->touch.rawPosition = e.position;
      // A touch that begins and moves in the same frame stays Began, or readers looking for the
      // start would miss it.
      if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
      t->touch.deltaTime = now - t->lastChange;
      t->lastChange = now;
      return true;
    }
    case EventKind::TouchEnd:
    case EventKind::TouchCancel: {
      if (touchedIds.count(e.id)) return false;
      TouchState* t = FindTouch(e.id);
      if (!t || t->touch.phase == TouchPhase::Ended || t->touch.phase == TouchPhase::Canceled) return true;
      t->touch.phase = e.kind == EventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      t->touch.deltaTime = now - t->lastChange;
      t->lastChange = now;
      // A new start of the same finger now waits, which leaves the Ended or Canceled phase
      // readable for this whole frame.
      touchedIds.insert(e.id);
      return true;
    }
    case EventKind::MouseMove:
      s.mousePresent = true;
      s.mousePosition = e.position;
      return true;
    case EventKind::MouseDown:
    case EventKind::MouseUp: {
      if (!ValidButton(e.id)) return true;
      if (buttons.count(e.id)) return false;
      s.mousePresent = true;
      bool down = e.kind == EventKind::MouseDown;
      // A press of a button already held, or a release of one that is not, is used up without a
      // flag and does not hold back a real change later in the frame.
      if (s.mouseHeld[e.id] == down) return true;
      s.mouseHeld[e.id] = down;
      (down ? s.mouseDown : s.mouseUp)[e.id] = true;
      buttons.insert(e.id);
      return true;
    }
    case EventKind::Scroll:
      s.mousePresent = true;
      s.scrollDelta += e.position;
      return true;
    case EventKind::KeyDown:
    case EventKind::KeyUp: {
      auto key = static_cast<KeyCode>(e.id);
      if (keys.count(key)) return false;
      bool down = e.kind == EventKind::KeyDown;
      // Likewise for keys: pressing a held key again adds nothing to keysDown and types no second
      // character.
      if (s.keysHeld.count(key) == (down ? 1u : 0u)) return true;
      if (down) {
        s.keysHeld.insert(key);
        s.keysDown.insert(key);
        if (key == KeyCode::Return || key == KeyCode::KeypadEnter) s.inputString += '\n';
        if (key == KeyCode::Backspace) s.inputString += '\b';
      } else {
        s.keysHeld.erase(key);
        s.keysUp.insert(key);
      }
      keys.insert(key);
      return true;
    }
    case EventKind::Text:
      s.inputString += e.text;
      return true;
  }
  return true;
}

// The channels an event belongs to: its touch, the mouse, or its key; typed text shares one with the keys
// that also type (backspace, return).
std::vector<std::pair<int, int>> Channels(const Event& e) {
  // The first number keeps equal ids apart, so that finger 1 and key 1 do not hold each other up.
  constexpr int kTouch = 0, kMouse = 1, kKey = 2, kText = 3;
  switch (e.kind) {
    case EventKind::TouchBegin:
    case EventKind::TouchMove:
    case EventKind::TouchEnd:
    case EventKind::TouchCancel: return {{kTouch, e.id}};
    // The mouse is one channel: a move injected after a press does not overtake it.
    case EventKind::MouseMove:
    case EventKind::Scroll:
    case EventKind::MouseDown:
    case EventKind::MouseUp: return {{kMouse, 0}};
    case EventKind::KeyDown:
    case EventKind::KeyUp: {
      auto key = static_cast<KeyCode>(e.id);
      // Press and release Backspace, then type "x", all at once: the release waits and holds the
      // text channel, so '\b' is read in one frame and "x" in the next.
      if (key == KeyCode::Backspace || key == KeyCode::Return || key == KeyCode::KeypadEnter)
        return {{kKey, e.id}, {kText, 0}};
      return {{kKey, e.id}};
    }
    case EventKind::Text: return {{kText, 0}};
  }
  return {};
}

}  // namespace

// Suppose begin, move, end and begin of finger 1 are injected together. The first frame applies
// the begin and the move; the end must wait and the second begin queues behind it. The second
// frame applies the end, and the third the second begin.
void Input::Update() {
  InputState& s = S();
  if (Engine::Exists()) {
    int64_t frame = Time::FrameCount();
    // Events injected after the queue was applied stay there until the next frame. With no engine
    // this check is skipped, and each call counts as a new frame.
    if (s.syncedFrame == frame) return;
    s.syncedFrame = frame;
  }
  // What ended last frame is gone; the rest stands still until an event moves it.
  std::erase_if(s.touches, [](const TouchState& t) {
    return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled;
  });
  for (auto& t : s.touches) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = {};
  }
  for (int b = 0; b < 3; ++b) s.mouseDown[b] = s.mouseUp[b] = false;
  s.keysDown.clear();
  s.keysUp.clear();
  s.inputString.clear();
  s.scrollDelta = {};

  std::set<int> touchedIds, buttons;
  std::set<KeyCode> keys;
  std::deque<Event> later;
  std::set<std::pair<int, int>> waiting;  // channels with an event put off to the next frame
  while (!s.pending.empty()) {
    Event e = std::move(s.pending.front());
    s.pending.pop_front();
    // Once an event of a touch, button or key waits, the later ones of the same channel wait too, so their
    // order is kept; other channels go on.
    auto channels = Channels(e);
    bool blocked = std::any_of(channels.begin(), channels.end(), [&](auto& c) { return waiting.count(c) > 0; });
    // The blocked test comes first, because Apply knows nothing of waiting events and could run
    // this one ahead of an earlier one on its channel.
    if (blocked || !Apply(e, touchedIds, buttons, keys)) {
      // The event marks every channel it belongs to, even if only one of them was blocked.
      for (auto& c : channels) waiting.insert(c);
      later.push_back(std::move(e));
    }
  }
  // The loop has emptied pending, so this assignment loses nothing and keeps the held-over events
  // ahead of those injected later.
  s.pending = std::move(later);

  // Touches keep the order in which they began, so index 0 is the oldest one still reported, and
  // an index can shift once an earlier touch is dropped.
  s.touchView.clear();
  for (auto& t : s.touches) s.touchView.push_back(t.touch);
}

// Also turns multi-touch back on, switches the gyroscope off and sets the vibration count to zero.
// Since syncedFrame returns to -1, the next synced read runs Update again even within the same
// frame.
void Input::Reset() {
  InputState& s = S();
  // Saved across the reset, because EnsureHook would otherwise take the engine for a new one and
  // add a second hook to it.
  Engine* hooked = s.hookedEngine;
  int hookId = s.hookId;
  s = InputState{};
  // The running engine keeps its hook (a shutting-down engine clears everything itself).
  s.hookedEngine = hooked;
  s.hookId = hookId;
}

int Input::TouchCount() {
  Sync();
  return static_cast<int>(S().touchView.size());
}

Touch Input::GetTouch(int index) {
  Sync();
  auto& v = S().touchView;
  if (index < 0 || index >= static_cast<int>(v.size()))
    throw std::out_of_range("Index out of bounds: touch " + std::to_string(index));
  return v[static_cast<size_t>(index)];
}

// The reference is to the shared view, whose contents change with the next applied frame; copy it
// to keep a frame's touches.
const std::vector<Touch>& Input::Touches() {
  Sync();
  return S().touchView;
}

bool Input::MultiTouchEnabled() { return S().multiTouch; }
// Turning it off does not end touches that are already down; it only affects later starts.
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }

bool Input::MousePresent() {
  Sync();
  return S().mousePresent;
}
Vector2 Input::MousePosition() {
  Sync();
  return S().mousePosition;
}
Vector2 Input::MouseScrollDelta() {
  Sync();
  return S().scrollDelta;
}
bool Input::GetMouseButton(int button) {
  Sync();
  return ValidButton(button) && S().mouseHeld[button];
}
bool Input::GetMouseButtonDown(int button) {
  Sync();
  return ValidButton(button) && S().mouseDown[button];
}
bool Input::GetMouseButtonUp(int button) {
  Sync();
  return ValidButton(button) && S().mouseUp[button];
}

// When the first finger lifts while a second stays down, this frame reports up. In the next frame
// the second finger has moved to index 0 and reports held without ever reporting down.
PointerState Input::PrimaryPointer() {
  PointerState p;
  if (TouchCount() > 0) {
    const Touch t = GetTouch(0);
    p.position = t.position;
    p.down = t.phase == TouchPhase::Began;
    p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    p.held = !p.up;
    return p;
  }
  p.position = MousePosition();
  p.down = GetMouseButtonDown(0);
  p.up = GetMouseButtonUp(0);
  p.held = GetMouseButton(0);
  return p;
}

bool Input::GetKey(KeyCode key) {
  Sync();
  return S().keysHeld.count(key) > 0;
}
bool Input::GetKeyDown(KeyCode key) {
  Sync();
  return S().keysDown.count(key) > 0;
}
bool Input::GetKeyUp(KeyCode key) {
  Sync();
  return S().keysUp.count(key) > 0;
}
// Mouse buttons and touches count as well, including a touch in the frame it ended.
bool Input::AnyKey() {
  Sync();
  InputState& s = S();
  return !s.keysHeld.empty() || s.mouseHeld[0] || s.mouseHeld[1] || s.mouseHeld[2] || !s.touchView.empty();
}
bool Input::AnyKeyDown() {
  Sync();
  InputState& s = S();
  if (!s.keysDown.empty() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2]) return true;
  return std::any_of(s.touchView.begin(), s.touchView.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
}
const std::string& Input::InputString() {
  Sync();
  return S().inputString;
}

// While the gyroscope is off the caller gets a neutral reading, but the stored values are
// untouched and show again as soon as it is switched on.
Gyroscope Input::Gyro() {
  Gyroscope g = S().gyro;
  if (!g.enabled) {
    Gyroscope off;
    off.enabled = false;
    off.attitude = Quaternion::Identity();
    off.gravity = Vector3::Zero();
    off.updateInterval = g.updateInterval;
    return off;
  }
  return g;
}
void Input::SetGyroEnabled(bool enabled) { S().gyro.enabled = enabled; }
bool Input::GyroEnabled() { return S().gyro.enabled; }
bool Input::SupportsGyroscope() { return S().gyroSupported; }
void Input::SetGyroscopeSupported(bool supported) { S().gyroSupported = supported; }
Vector3 Input::Acceleration() { return S().acceleration; }

void Input::Vibrate() { S().vibrations++; }
int Input::VibrationCount() { return S().vibrations; }

void Input::BeginTouch(int fingerId, Vector2 position) { Push({EventKind::TouchBegin, fingerId, position, {}}); }
void Input::MoveTouch(int fingerId, Vector2 position) { Push({EventKind::TouchMove, fingerId, position, {}}); }
void Input::EndTouch(int fingerId) { Push({EventKind::TouchEnd, fingerId, {}, {}}); }
void Input::CancelTouch(int fingerId) { Push({EventKind::TouchCancel, fingerId, {}, {}}); }

void Input::SetMousePosition(Vector2 position) { Push({EventKind::MouseMove, 0, position, {}}); }
void Input::PressMouseButton(int button) { Push({EventKind::MouseDown, button, {}, {}}); }
void Input::ReleaseMouseButton(int button) { Push({EventKind::MouseUp, button, {}, {}}); }
void Input::ScrollMouse(Vector2 delta) { Push({EventKind::Scroll, 0, delta, {}}); }

void Input::PressKey(KeyCode key) { Push({EventKind::KeyDown, static_cast<int>(key), {}, {}}); }
void Input::ReleaseKey(KeyCode key) { Push({EventKind::KeyUp, static_cast<int>(key), {}, {}}); }
void Input::TypeText(const std::string& utf8) { Push({EventKind::Text, 0, {}, utf8}); }

void Input::SetGyroAttitude(const Quaternion& attitude) { S().gyro.attitude = attitude; }
void Input::SetGyroGravity(Vector3 gravity) { S().gyro.gravity = gravity; }
void Input::SetGyroRotationRate(Vector3 rate) { S().gyro.rotationRate = S().gyro.rotationRateUnbiased = rate; }
void Input::SetGyroUserAcceleration(Vector3 acceleration) { S().gyro.userAcceleration = acceleration; }
void Input::SetAcceleration(Vector3 acceleration) { S().acceleration = acceleration; }

// Names are matched with their exact case: the table first, then letters, digits and function
// keys. KeyCode::None is not in the table, so "None" gives nothing.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  static const std::pair<std::string_view, KeyCode> kNamed[] = {
      {"Escape", KeyCode::Escape},       {"Return", KeyCode::Return},         {"KeypadEnter", KeyCode::KeypadEnter},
      {"Space", KeyCode::Space},         {"Backspace", KeyCode::Backspace},   {"Delete", KeyCode::Delete},
      {"Tab", KeyCode::Tab},             {"UpArrow", KeyCode::UpArrow},       {"DownArrow", KeyCode::DownArrow},
      {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow}, {"LeftShift", KeyCode::LeftShift},
      {"RightShift", KeyCode::RightShift}, {"LeftControl", KeyCode::LeftControl},
      {"RightControl", KeyCode::RightControl}, {"Menu", KeyCode::Menu}};
  for (const auto& [text, key] : kNamed)
    if (text == name) return key;
  // Relies on the letters, the digits and the function keys each standing in an unbroken run in
  // KeyCode: "C" becomes A + 2. Inserting a value inside a run would shift the results.
  auto offset = [](KeyCode first, int index) { return static_cast<KeyCode>(static_cast<int>(first) + index); };
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return offset(KeyCode::A, name[0] - 'A');
  if (name.size() == 6 && name.substr(0, 5) == "Alpha" && name[5] >= '0' && name[5] <= '9')
    return offset(KeyCode::Alpha0, name[5] - '0');
  // A lone "F" was already taken as the letter above. "F12" reads 1, then 1 * 10 + 2 = 12, and
  // becomes F1 + 11; "F0" and "F13" fall through to nothing.
  if ((name.size() == 2 || name.size() == 3) && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return offset(KeyCode::F1, n - 1);
  }
  return std::nullopt;
}

}  // namespace engine
