/*
 * Flies one bubble from its start up to a height limit and gives it back to its spawner.
 * ResetBubble begins a flight, Update moves the bubble each frame, and Click pops it, handing it
 * back once the animation has had its time. m_Clicked limits a flight to one pop until ResetBubble
 * clears it.
 */
#include "playroom/BubbleControl.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "playroom/BubbleSpawner.h"

namespace vta {

void BubbleControl::Click() {
  if (m_Clicked) return;
  m_Clicked = true;
  if (!BubbleAnimator) {
    if (BubbleSpawner* owner = m_Owner.Get()) owner->Recycle(this);
    return;
  }
  BubbleAnimator->SetTrigger("Pop");
  // A reference instead of a bare pointer, so the delayed call can tell whether the bubble still
  // exists.
  engine::Ref<BubbleControl> self(this);
  BehaviourExt::DelayedInvoke(
      this,
      [self] {
        // A bubble sent on a new flight meanwhile is no longer popping.
        if (!self || !self->m_Clicked) return;
        if (BubbleSpawner* owner = self->m_Owner.Get()) owner->Recycle(self.Get());
      },
      PopDuration);
}

void BubbleControl::ResetBubble(BubbleSpawner* owner, float x, float y, float heightLimit) {
  m_Owner = owner;
  m_Position = {x, y};
  m_HeightLimit = heightLimit;
  Object().SetActive(true);
  m_Angle = 0.0f;
  m_Clicked = false;
  if (SurpriseImage) SurpriseImage->sprite = DefaultImage;
  for (const engine::Ref<engine::Image>& ref : BubbleList) {
    engine::Image* image = ref.Get();
    if (!image) continue;
    const float r = engine::Random::Range(0.3f, 1.0f);
    const float g = engine::Random::Range(0.3f, 1.0f);
    const float b = engine::Random::Range(0.3f, 1.0f);
    // The lower bound of 0.3 keeps the tint from getting too dark; the image's own alpha is kept.
    image->color = engine::Color(r, g, b, image->color.a);
  }
  Place();
}

void BubbleControl::Update() {
  if (m_Position.y < m_HeightLimit) {
    m_Position.y += Speed * engine::Time::DeltaTime();
    // The rise follows time, the sway follows frames. Adding up cosines gives a sine: with Radius
    // 1 and AngleStep 0.017 the bubble strays about 1 / 0.017, or 59 units, to either side.
    m_Position.x += std::cos(m_Angle) * Radius;
    m_Angle += AngleStep;
    Place();
    return;
  }
  if (BubbleSpawner* owner = m_Owner.Get()) owner->Recycle(this);
  // Also hides a bubble whose spawner is gone.
  Object().SetActive(false);
}

void BubbleControl::Place() {
  if (RTransform) RTransform->SetAnchoredPosition(m_Position);
  // Rising in from below the screen and out above it: a tap target only while it is there to be seen.
  if (TapArea) TapArea->SetInteractable(m_Position.y >= 0 && m_Position.y <= m_HeightLimit - BubbleSpawner::Overshoot);
}

}  // namespace vta
