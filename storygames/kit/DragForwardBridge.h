#pragma once
// Turns pointer drags over this UI object into world-space deltas (through the main camera at depth 0),
// handed to OnDragEvent at each drag step.

#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"
#include "storygames/kit/GameEvents.h"

namespace vta {

class DragForwardBridge : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
 public:
  MyVvector2Event OnDragEvent;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData&) override {}

 private:
  static engine::Vector2 ToWorld(engine::Vector2 screen);
  engine::Vector2 m_LastPos;
};

}  // namespace vta
