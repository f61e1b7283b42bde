/*
 * Runs a repeating timer that bounces the button through its animator. m_hint holds the timer's
 * id, or zero for none, and a start request does nothing while that timer is live, so several
 * callers can ask for it. A counted click, loss of interactability or a cleared hintEnabled
 * cancels it.
 */
#include "studiokit/ui/UIButton.h"

#include "engine/anim/Animator.h"
#include "engine/ui/events/EventData.h"
#include "studiokit/audio/AudioManager.h"

namespace Tessant::StudioKit {

void UIButtonBase::Start() {
  engine::Button::Start();
  StartHintAnimation();
}

void UIButtonBase::OnPointerClick(engine::PointerEventData& eventData) {
  // A click that fails this test has no effect at all: no listeners, no sound, and the bouncing
  // goes on.
  if (eventData.button != engine::PointerEventData::InputButton::Left || !IsActive() || !IsInteractable()) return;
  engine::Button::OnPointerClick(eventData);
  PlayClickSound();
  StopHintAnimation();
}

bool UIButtonBase::HintScheduled() const { return m_hint != 0 && IsInvoking(m_hint); }

void UIButtonBase::StartHintAnimation() {
  if (!hintEnabled || HintScheduled()) return;
  m_hint = InvokeRepeating([this] { PlayHintAnimation(); }, hintStartDelay, hintRate);
}

void UIButtonBase::PlayHintAnimation() {
  if (!hintEnabled) {
    StopHintAnimation();
  } else if (!Object().ActiveInHierarchy()) {
    // Switched off: no bounce this beat.
  } else if (HintScheduled()) {
    if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetTrigger("TriggerBounce");
  } else {
    // Called directly with no timer running, this starts one instead of bouncing; the first bounce
    // comes after hintStartDelay.
    StartHintAnimation();
  }
}

void UIButtonBase::StopHintAnimation() {
  if (HintScheduled()) CancelInvoke(m_hint);
  m_hint = 0;
}

void UIButtonBase::SetInteractable(bool able) {
  engine::Button::SetInteractable(able);
  if (Interactable())
    StartHintAnimation();
  else
    StopHintAnimation();
}

void UIButtonBase::PlaySound(AudioClipId clip) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAndDestroySFX(clip);
}

void Safari::UIButton::SetHintEnabled(bool enabled) {
  if (enabled == hintEnabled) return;
  hintEnabled = enabled;
  if (enabled)
    StartHintAnimation();
  else
    StopHintAnimation();
}

}  // namespace Tessant::StudioKit
