/*
 * Fires an animator trigger and, when given a callback, polls layer 0 from a coroutine until the
 * animation ends; one callback slot and one task handle are shared, so a later request replaces
 * the pending one.
 */
#include "musicgame/ui/AnimationCompleteEvent.h"

#include "engine/anim/Animator.h"

namespace Tessant::Gnombles {

engine::Animator* AnimationCompleteEvent::Animator() {
  if (!m_animator) m_animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  return m_animator.Get();
}

void AnimationCompleteEvent::TriggerAnimation(int trigger) {
  Object().SetActive(true);
  if (engine::Animator* animator = Animator()) animator->SetTrigger(trigger);
}

void AnimationCompleteEvent::TriggerAnimation(int trigger, std::function<void()> onComplete) {
  TriggerAnimation(trigger);
  // An empty callback leaves an earlier wait and its callback in place.
  if (!onComplete) return;
  onAnimationComplete = std::move(onComplete);
  m_wait.Stop();
  m_wait = StartCoroutine(WaitAnimationTask(trigger));
}

float AnimationCompleteEvent::NormalizedTime() {
  engine::Animator* animator = Animator();
  // Without an animator the time reads 1, so both wait loops fall through and the callback still
  // runs.
  return animator ? animator->GetCurrentAnimatorStateInfo(0).normalizedTime : 1.0f;
}

bool AnimationCompleteEvent::IsRunning() { return NormalizedTime() < 1.0f; }

engine::Routine AnimationCompleteEvent::WaitAnimationTask(int trigger) {
  while (NormalizedTime() > 1.0f) co_yield nullptr;
  while (NormalizedTime() < 1.0f) co_yield nullptr;
  OnAnimationCompleted(trigger);
  // After this pause the slot is cleared, unless the callback began a new wait, which stops this
  // one first.
  co_yield nullptr;
  onAnimationComplete = nullptr;
}

void AnimationCompleteEvent::OnAnimationCompleted(int) {
  // A copy: the callback may replace itself.
  if (std::function<void()> callback = onAnimationComplete) callback();
}

}  // namespace Tessant::Gnombles
