#pragma once
// Animation-event relays: an animation event calls ExecuteAction(i), which invokes the i-th event list
// set in the editor. An index outside the list, or an entry left empty, does nothing.

#include <functional>
#include <memory>
#include <vector>

#include "engine/SceneObject.h"

namespace vta {

// An argument-less event list.
using ActionList = std::vector<std::function<void()>>;

class AnimationEventListener : public engine::Component {
 public:
  // An empty pointer is an entry without an event list.
  std::vector<std::shared_ptr<ActionList>> Actions;

  void ExecuteAction(int i);
};

// The relay of the tie-in animations.
class TieInAnimationEventListener : public AnimationEventListener {};
// The relay of SurpriseLand's animations.
class SLAnimationEventListener : public AnimationEventListener {};

}  // namespace vta
