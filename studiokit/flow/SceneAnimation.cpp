/*
 * Switches the animator's object on, then polls its layer 0 from a coroutine and raises the signal
 * once normalizedTime has reached 1.
 */
#include "studiokit/flow/SceneAnimation.h"

namespace Tessant::StudioKit::Safari {

engine::Animator* SceneAnimation::GetAnimator() {
  if (!animator) animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  return animator.Get();
}

void SceneAnimation::StartAnimation() {
  engine::Animator* a = GetAnimator();
  if (!a) return;
  a->Object().SetActive(true);
  StartCoroutine(WaitForEnd());
}

engine::Routine SceneAnimation::WaitForEnd() {
  // Puts the first look at the state off to the next resume, after the object was switched on.
  co_yield nullptr;
  while (GetAnimator() && GetAnimator()->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f) co_yield nullptr;
  onAnimationComplete();
}

}  // namespace Tessant::StudioKit::Safari
