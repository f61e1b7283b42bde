#pragma once
// The toolkit's pointer-gesture and key-combination reader. One manager object drives the shared gesture
// state every frame from the primary pointer: clicks (a still press shorter than clickTime), double clicks
// (two presses within doubleClickTime of game time), long clicks (a still press held beyond longClickTime),
// drags (beyond diffThreshold pixels, horizontal or vertical by the first offset) and swipes (beyond
// diffThresholdSwipe pixels). Each gesture read returns true once and clears it; pending gestures are
// dropped after idleClear seconds without a press.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/toolkit/Singleton.h"
#include "engine/device/input/KeyCombination.h"
#include "engine/math/Math.h"

namespace Lorvane {

using KeyCombination = engine::KeyCombination;

class InputManager : public Singleton<InputManager> {
 public:
  enum class SWIPES { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3, NONE = 4 };

  // Shared gesture state and its settings.
  struct Shared {
    SWIPES swipe = SWIPES::NONE;
    float clickTime = 0.5f;
    float doubleClickTime = 0.3f;
    float longClickTime = 1.0f;
    engine::Vector3 lastPosition;
    float lastClickTime = 0;
    bool hasTouch = false;
    float idleClear = 1.0f;
    engine::Vector3 startPosition;
    bool _click = false, _longClick = false, _doubleClick = false;
    bool drag = false, dragHorizontal = false, dragVertical = false;
  };
  static Shared& State();

  // Instance settings.
  std::vector<std::shared_ptr<KeyCombination>> combinations;
  float startTime = 0;
  bool flagStill = true;
  float _doubleTapTimeD = -1e9f;  // no press yet
  float diffThreshold = 5.0f;
  float diffThresholdSwipe = 50.0f;

  static engine::Vector3 position();
  static engine::Vector3 deltaPosition();
  static bool click();
  static bool longClick();
  static bool doubleClick();
  static SWIPES swipe() { return State().swipe; }
  static bool drag() { return State().drag; }
  static bool dragHorizontal() { return State().dragHorizontal; }
  static bool dragVertical() { return State().dragVertical; }

  static void AddKeyCombination(const std::string& tag, engine::KeyCode key, std::function<void()> action = {});
  static void AddKeyCombination(const std::string& tag, std::vector<engine::KeyCode> keys,
                                std::function<void()> action = {});
  static void UpdateLastReading();

  void Start() override;
  void Update() override;
};

}  // namespace Lorvane
