#pragma once
// Relays animation events to callbacks set up in the scene: an animation event calls ExecuteAction(i) (the
// event "ExecuteAction" with an int parameter does too), which invokes the i-th event list of Actions.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/SceneObject.h"

namespace vta {

// An argument-less event list.
using ActionList = std::vector<std::function<void()>>;

class AnimationEventListener : public engine::Component, public engine::AnimationEventReceiver {
 public:
  // An empty pointer is an entry without an event list.
  std::vector<std::shared_ptr<ActionList>> Actions;

  // Invokes the i-th entry of Actions; an index that names no entry, or an empty entry, is ignored.
  void ExecuteAction(int i);

  void OnAnimationEvent(const engine::AnimationEvent& e) override;
};

}  // namespace vta
