/*
 * Matches the event's function name against the two deactivation methods; other names are ignored,
 * and so is a Target reference that yields null.
 */
#include "framework/Toolkit/effects/AnimationDeactivator.h"

namespace vta {

void AnimationDeactivator::DeactivateSelf() { Object().SetActive(false); }

void AnimationDeactivator::DeactivateTarget() {
  if (engine::SceneObject* target = Target.Get()) target->SetActive(false);
}

void AnimationDeactivator::OnAnimationEvent(const engine::AnimationEvent& e) {
  if (e.functionName == "DeactivateSelf") DeactivateSelf();
  else if (e.functionName == "DeactivateTarget") DeactivateTarget();
}

}  // namespace vta
