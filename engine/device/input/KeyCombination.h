#pragma once
// A shortcut of keys held in order, fired when its last key goes down while the others are held.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/device/input/Input.h"

namespace engine {

class KeyCombination {
 public:
  std::string tag;
  std::vector<KeyCode> list;
  Signal<> onCombinationPressed;

  // Its last key went down this frame and every other key is held.
  bool IsPressed() const;

  static std::shared_ptr<KeyCombination> Make(std::string tag, std::vector<KeyCode> keys,
                                              std::function<void()> action = {});
};

// Tests each combination (a copy of the list, so a handler may add more) in a frame in which a key is held,
// and fires those pressed; `onFire` is told first (to log, say). Nothing happens without a held key.
void FirePressedCombinations(const std::vector<std::shared_ptr<KeyCombination>>& combinations,
                             const std::function<void(const KeyCombination&)>& onFire = {});

}  // namespace engine
