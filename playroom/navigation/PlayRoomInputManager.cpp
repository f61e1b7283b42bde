/*
 * Follows the primary pointer from press to release in Update and leaves a finished tap in _Click,
 * which Click() hands to its first caller and clears. Position() reads the pointer live, not the
 * place of the tap.
 */
#include "playroom/navigation/PlayRoomInputManager.h"

#include "engine/core/Time.h"

namespace vta {

bool PlayRoomInputManager::Click() { return std::exchange(_Click, false); }

engine::Vector2 PlayRoomInputManager::Position() const { return engine::Input::PrimaryPointer().position; }

void PlayRoomInputManager::AddKeyCombination(const std::string& tag, engine::KeyCode key, std::function<void()> action) {
  AddKeyCombination(tag, std::vector<engine::KeyCode>{key}, std::move(action));
}

void PlayRoomInputManager::AddKeyCombination(const std::string& tag, std::vector<engine::KeyCode> keys,
                                             std::function<void()> action) {
  KeyCombinations.push_back(KeyCombination::Make(tag, std::move(keys), std::move(action)));
}

void PlayRoomInputManager::Update() {
  const engine::PointerState pointer = engine::Input::PrimaryPointer();
  if (pointer.down) {
    _StartPosition = pointer.position;
    _StartTime = engine::Time::RealtimeSinceStartup();
    _FlagStill = true;
  } else if (pointer.up) {
    // With the default ClickTime, a release after 0.3 seconds is a tap and one after 0.6 is not.
    if (_FlagStill && engine::Time::RealtimeSinceStartup() - _StartTime < ClickTime) {
      _Click = true;
      _ClickFrame = engine::Time::FrameCount();
      _FlagStill = false;
    }
  } else if (pointer.held) {
    // Moving back does not restore the flag; only a new press does.
    if (engine::Vector2::Distance(pointer.position, _StartPosition) > DiffThreshold) _FlagStill = false;
  } else if (engine::Time::FrameCount() > _ClickFrame) {
    // Kept through the frame that raised it, whichever component runs first in that frame.
    _Click = false;
  }

  // Runs every frame, whatever the pointer does.
  engine::FirePressedCombinations(KeyCombinations);
}

}  // namespace vta
