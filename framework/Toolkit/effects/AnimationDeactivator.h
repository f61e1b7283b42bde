#pragma once
// Switches objects off from animation events ("DeactivateSelf", "DeactivateTarget") and buttons.

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace vta {

class AnimationDeactivator : public engine::Component, public engine::AnimationEventReceiver {
 public:
  engine::Ref<engine::SceneObject> Target;  // may be empty

  // Deactivates this component's own object.
  void DeactivateSelf();
  // Deactivates Target when it is set.
  void DeactivateTarget();

  void OnAnimationEvent(const engine::AnimationEvent& e) override;
};

}  // namespace vta
