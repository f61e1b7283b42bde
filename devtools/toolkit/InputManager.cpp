/*
 * Turns the primary pointer's press, hold and release into gesture flags that other code polls.
 * Start takes the first reading, then Update runs each frame as a small state machine: a press
 * records where and when it began, holding measures the offset from there, and release settles the
 * click and resets the drag and swipe. The flags live in the state shared through EngineState,
 * while the timers and thresholds belong to the instance.
 */
#include "devtools/toolkit/InputManager.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/device/input/Input.h"

namespace Lorvane {

namespace {
engine::Vector3 PointerPosition() {
  const engine::Vector2 p = engine::Input::PrimaryPointer().position;
  return {p.x, p.y, 0};
}
}  // namespace

InputManager::Shared& InputManager::State() { return engine::EngineState<Shared>(); }

engine::Vector3 InputManager::position() { return PointerPosition(); }

// Measured from the last reading, which Update renews on press, hold and release but not while the
// pointer is idle.
engine::Vector3 InputManager::deltaPosition() { return PointerPosition() - State().lastPosition; }

// Reading takes the flag, so of two callers in one frame only the first sees true.
bool InputManager::click() { return std::exchange(State()._click, false); }
bool InputManager::longClick() { return std::exchange(State()._longClick, false); }
bool InputManager::doubleClick() { return std::exchange(State()._doubleClick, false); }

void InputManager::AddKeyCombination(const std::string& tag, engine::KeyCode key, std::function<void()> action) {
  AddKeyCombination(tag, std::vector<engine::KeyCode>{key}, std::move(action));
}

void InputManager::AddKeyCombination(const std::string& tag, std::vector<engine::KeyCode> keys,
                                     std::function<void()> action) {
  instance()->combinations.push_back(KeyCombination::Make(tag, std::move(keys), std::move(action)));
}

void InputManager::UpdateLastReading() {
  State().lastClickTime = engine::Time::RealtimeSinceStartup();
  State().lastPosition = PointerPosition();
}

void InputManager::Start() { UpdateLastReading(); }

void InputManager::Update() {
  Shared& s = State();
  const engine::PointerState pointer = engine::Input::PrimaryPointer();
  const float now = engine::Time::RealtimeSinceStartup();
  if (pointer.down) {
    s.startPosition = PointerPosition();
    startTime = now;
    flagStill = true;
    s.hasTouch = true;
    // Double clicks go by game time, unlike the real time used elsewhere here. Presses at 10.0 and
    // 10.25 pair up, since 10.25 < 10.0 + 0.3.
    const float gameTime = engine::Time::Elapsed();
    if (gameTime < _doubleTapTimeD + s.doubleClickTime) s._doubleClick = true;
    _doubleTapTimeD = gameTime;
    UpdateLastReading();
  } else if (pointer.up) {
    // flagStill is already false after a drag or a reported long click, so neither also counts as
    // a click.
    if (flagStill && now - startTime < s.clickTime) s._click = true;
    s._longClick = false;
    s.drag = s.dragHorizontal = s.dragVertical = false;
    s.swipe = SWIPES::NONE;
    UpdateLastReading();
  } else if (pointer.held) {
    const engine::Vector3 offset = PointerPosition() - s.startPosition;
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // The direction is latched until release: an offset of (60, 20) gives RIGHT, and turning back
    // later does not change it.
    if (distance > diffThresholdSwipe && s.swipe == SWIPES::NONE) {
      if (std::abs(offset.x) > std::abs(offset.y))
        s.swipe = offset.x > 0 ? SWIPES::RIGHT : SWIPES::LEFT;
      else
        s.swipe = offset.y > 0 ? SWIPES::UP : SWIPES::DOWN;
    }
    if (distance > diffThreshold) {
      flagStill = false;
      s.drag = true;
      if (!s.dragHorizontal && !s.dragVertical) {
        // The axis is latched too: (6, 2) starts a horizontal drag, (6, 5) a vertical one because
        // 5 is not under the threshold.
        if (std::abs(offset.y) < diffThreshold)
          s.dragHorizontal = true;
        else
          s.dragVertical = true;
      }
    } else if (flagStill && now - startTime > s.longClickTime) {
      // Clearing this makes the long click fire once per press.
      flagStill = false;
      s._longClick = true;
    }
    UpdateLastReading();
  } else {
    s.hasTouch = false;
    if (now - s.lastClickTime > s.idleClear) s._click = s._doubleClick = s._longClick = false;
  }

  engine::FirePressedCombinations(combinations, [](const KeyCombination& combination) {
    engine::Log::Info("Combination: " + combination.tag);
  });
}

}  // namespace Lorvane
