/*
 * Decides from the held and newly pressed keys whether a shortcut fires in this frame, and runs
 * the handlers of those that do.
 */
#include "engine/device/input/KeyCombination.h"

namespace engine {

bool KeyCombination::IsPressed() const {
  // Keeps back() below from being called on an empty list, which is undefined.
  if (list.empty()) return false;
  // The earlier keys may have gone down in any order; with a single key the loop does nothing.
  for (size_t i = 0; i + 1 < list.size(); ++i)
    if (!Input::GetKey(list[i])) return false;
  return Input::GetKeyDown(list.back());
}

std::shared_ptr<KeyCombination> KeyCombination::Make(std::string tag, std::vector<KeyCode> keys,
                                                     std::function<void()> action) {
  auto combination = std::make_shared<KeyCombination>();
  combination->tag = std::move(tag);
  combination->list = std::move(keys);
  if (action) combination->onCombinationPressed.Connect(std::move(action));
  return combination;
}

void FirePressedCombinations(const std::vector<std::shared_ptr<KeyCombination>>& combinations,
                             const std::function<void(const KeyCombination&)>& onFire) {
  // A key that went down stays held for that whole frame, so this early exit misses no
  // combination.
  if (combinations.empty() || !Input::AnyKey()) return;
  const auto snapshot = combinations;
  for (const auto& combination : snapshot) {
    if (!combination || !combination->IsPressed()) continue;
    if (onFire) onFire(*combination);
    combination->onCombinationPressed();
  }
}

}  // namespace engine
