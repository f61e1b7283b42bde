#pragma once
// Turns the primary pointer into taps for the room's camera navigation and raises keyboard shortcuts.
// A tap is a press released within ClickTime that never travelled more than DiffThreshold pixels.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/device/input/Input.h"
#include "engine/device/input/KeyCombination.h"

namespace vta {

using engine::KeyCombination;

class PlayRoomInputManager : public engine::Component {
 public:
  static constexpr float DiffThreshold = 5.0f;

  std::vector<std::shared_ptr<KeyCombination>> KeyCombinations;
  float ClickTime = 0.5f;

  // True when a tap is pending; reading it clears it.
  bool Click();
  engine::Vector2 Position() const;

  void AddKeyCombination(const std::string& tag, engine::KeyCode key, std::function<void()> action = {});
  void AddKeyCombination(const std::string& tag, std::vector<engine::KeyCode> keys, std::function<void()> action = {});

  void Update() override;

 private:
  engine::Vector2 _StartPosition;
  float _StartTime = 0;
  bool _FlagStill = true;
  bool _Click = false;
  int64_t _ClickFrame = 0;
};

}  // namespace vta
