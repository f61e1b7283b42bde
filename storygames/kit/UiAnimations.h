#pragma once
// Small scale animations of game pieces: a pop-in each time the object is enabled, a pop-out a caller
// starts, and a press animation for buttons (0.9 on pointer down, back to 1 with a spring on release).

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"

namespace vta {

class PopInAnimation : public engine::Component {
 public:
  float Delay = 0;

  // Scale to 1 over 0.4 s after Delay, ease OutBack.
  engine::Tween PerformAnimation();
  // Starts again from scale (0, 0, z) every time.
  void OnEnable() override;
};

class PopOutAnimation : public engine::Component {
 public:
  float Delay = 0;

  // Scale to 0 over 0.4 s after Delay, ease InBack.
  engine::Tween PerformAnimation();
};

class ButtonAnimation : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
 public:
  // Animate the first child instead of this object.
  bool AnimateChild = false;

  engine::Transform* AnimatedNode() const { return m_node.Get(); }

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 private:
  engine::Ref<engine::Transform> m_node;
};

}  // namespace vta
