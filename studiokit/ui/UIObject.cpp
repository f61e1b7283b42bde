/*
 * Shows and hides an interface element in two layers: the canvas group switches opacity and touch
 * at once, while an animator trigger plays the visible motion. TriggerAnimation stores the
 * completion callback and starts a coroutine that watches the animator and calls back when the
 * motion has ended. Component lookups are cached on first use. The visibility flag also decides
 * what the two variants do when their object is switched on.
 */
#include "studiokit/ui/UIObject.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "studiokit/audio/AudioManager.h"

namespace Tessant::StudioKit {

engine::Canvas* UIObject::GetCanvas() {
  if (!m_canvas) m_canvas = engine::Ref<engine::Canvas>(GetComponentInParent<engine::Canvas>());
  return m_canvas.Get();
}

engine::RectTransform* UIObject::GetRectTransform() { return dynamic_cast<engine::RectTransform*>(&GetTransform()); }

engine::CanvasGroup* UIObject::GetCanvasGroup() {
  if (!m_canvasGroup) {
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group) {
      engine::Log::Warning("Canvas Group missing on UI Object " + Object().Name() + ". Addding one to it.");
      group = Object().AddComponent<engine::CanvasGroup>();
    }
    m_canvasGroup = engine::Ref<engine::CanvasGroup>(group);
  }
  return m_canvasGroup.Get();
}

engine::Animator* UIObject::GetAnimator() {
  // An empty result is not kept: the next call looks again, so an animator added later is found.
  if (!m_animatorLookedUp || !m_animator) {
    m_animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    m_animatorLookedUp = true;
  }
  return m_animator.Get();
}

void UIObject::SetIsVisible(bool visible) {
  m_isVisible = visible;
  if (m_animatorLookedUp && m_animator && m_animator->HasParameter(BOOL_ISVISIBLE_NAME))
    m_animator->SetBool(BOOL_ISVISIBLE_NAME, visible);
}

void UIObject::SetSeen(bool seen) {
  engine::CanvasGroup* group = GetCanvasGroup();
  group->alpha = seen ? 1.0f : 0.0f;
  group->blocksRaycasts = seen;
}

// The animators built for these elements play states without curves, so the element's opacity and touch
// follow its visibility here; the animation's end still calls back.
void UIObject::Show(std::function<void()> onCompleteAction) {
  SetIsVisible(true);
  Object().SetActive(true);
  SetSeen(true);
  if (GetAnimator()) TriggerAnimation(TRIGGER_SHOW_NAME, std::move(onCompleteAction));
}

void UIObject::Hide(std::function<void()> onCompleteAction) {
  // The flag is cleared first because TriggerAnimation switches the object on; a Music element
  // with hideOnEnabled would otherwise hide again from OnEnable.
  SetIsVisible(false);
  SetSeen(false);
  // With an animator the object stays active after hiding, unseen and letting touches through.
  // Without one it is switched off and the callback is not run.
  if (GetAnimator())
    TriggerAnimation(TRIGGER_HIDE_NAME, std::move(onCompleteAction));
  else
    Object().SetActive(false);
}

void UIObject::TriggerAnimation(const std::string& triggerName, std::function<void()> onCompleteAction) {
  Object().SetActive(true);
  if (engine::Animator* animator = GetAnimator()) {
    animator->ResetTrigger(triggerName);
    animator->SetTrigger(triggerName);
  }
  // Without a new callback, an earlier one and its wait stay in place.
  if (!onCompleteAction) return;
  onAnimationComplete = std::move(onCompleteAction);
  // Two waits running side by side would both call the new callback.
  StopCoroutine(m_wait);
  m_wait = StartCoroutine(WaitForAnimation(triggerName));
}

void UIObject::TriggerAnimation(const std::string& triggerName) { TriggerAnimation(triggerName, nullptr); }

void UIObject::OnAnimationCompleted(const std::string&) {
  if (onAnimationComplete) {
    // The copy keeps the running function alive if it calls Show or Hide and so replaces the
    // member.
    auto callback = onAnimationComplete;
    callback();
  }
}

engine::Routine UIObject::WaitForAnimation(std::string triggerName) {
  // Just after the trigger the animator may still report the old state. If that reads 3.2, the
  // first loop waits until the new state starts near 0, and the second until it reaches 1. Without
  // an animator the value is 1 and both loops end at once.
  auto time = [this] { return GetAnimator() ? GetAnimator()->GetCurrentAnimatorStateInfo(0).normalizedTime : 1.0f; };
  while (time() > 1.0f) co_yield nullptr;
  while (time() < 1.0f) co_yield nullptr;
  OnAnimationCompleted(triggerName);
  co_yield nullptr;
  onAnimationComplete = nullptr;
}

void Safari::UIObject::OnEnable() {
  if (!IsVisible()) SetSeen(false);
}

void Safari::UIObject::PlaySFX(int sfxValue) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAndDestroySFX(sfxValue);
}

void Music::UIObject::OnEnable() {
  if (hideOnEnabled && IsVisible()) Hide();
}

}  // namespace Tessant::StudioKit
