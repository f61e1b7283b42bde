/*
 * Switches the tour's arrow and lock covers on and off, and makes a TourLock block its control for
 * as long as the lock itself is enabled.
 */
#include "musicgame/tutorial/Tutorial.h"

#include "engine/anim/Animator.h"
#include "musicgame/flow/FSM_Trigger.h"

namespace Tessant::Gnombles {

engine::SceneObject* Tutorial::GetArrowObject() const {
  if (engine::Animator* animator = arrowAnim.Get()) return &animator->Object();
  return arrow.Get();
}

void Tutorial::HideArrow() {
  if (engine::SceneObject* object = GetArrowObject()) object->SetActive(false);
}

void Tutorial::SetLockEnabled(bool enabled) {
  if (!enabled) HideArrow();
  for (const engine::Ref<engine::SceneObject>& lock : locks)
    if (engine::SceneObject* object = lock.Get()) object->SetActive(enabled);
}

void TourLock::OnEnable() {
  if (engine::Selectable* c = control.Get()) c->SetInteractable(false);
}

// Turns the control on whatever its state was before the lock; the earlier value is not kept.
void TourLock::OnDisable() {
  if (engine::Selectable* c = control.Get()) c->SetInteractable(true);
}

void Tutorial::StartTutorial() {
  if (engine::SceneObject* object = GetArrowObject()) object->SetActive(true);
  // The object is activated first, so the trigger reaches an arrow that is already showing.
  if (engine::Animator* animator = arrowAnim.Get()) animator->SetTrigger(AnimatorTriggers::Show);
}

}  // namespace Tessant::Gnombles
