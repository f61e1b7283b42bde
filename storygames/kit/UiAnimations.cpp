/*
 * Runs the scale tweens behind the pop-in, pop-out and button press animations.
 */
#include "storygames/kit/UiAnimations.h"

namespace vta {

engine::Tween PopInAnimation::PerformAnimation() {
  return engine::Tween::Scale(GetTransform(), 1.0f, 0.4f).SetDelay(Delay).SetEase(engine::Ease::OutBack);
}

void PopInAnimation::OnEnable() {
  engine::Transform& t = GetTransform();
  t.SetLocalScale({0, 0, t.LocalScale().z});
  // Enabling the object again mid-animation would otherwise leave the earlier tween driving the
  // same scale. Until Delay has passed the piece stays at zero size.
  engine::Tween::Kill(&t);
  PerformAnimation();
}

engine::Tween PopOutAnimation::PerformAnimation() {
  return engine::Tween::Scale(GetTransform(), 0.0f, 0.4f).SetDelay(Delay).SetEase(engine::Ease::InBack);
}

void ButtonAnimation::Awake() {
  engine::Transform& own = GetTransform();
  // The node is chosen once, so AnimateChild and the first child must be in place before Awake;
  // without children the object itself is animated.
  m_node = AnimateChild && own.ChildCount() > 0 ? own.GetChild(0) : &own;
}

void ButtonAnimation::OnPointerDown(engine::PointerEventData&) {
  if (engine::Transform* node = m_node.Get()) engine::Tween::Scale(*node, 0.9f, 0.2f);
}

void ButtonAnimation::OnPointerUp(engine::PointerEventData&) {
  engine::Tween::Kill(&GetTransform());
  if (engine::Transform* node = m_node.Get())
    engine::Tween::Scale(*node, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
}

}  // namespace vta
