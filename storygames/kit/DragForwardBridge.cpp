/*
 * Remembers the last pointer position in world space and reports the step from it at each drag
 * event; OnBeginDrag sets the starting point.
 */
#include "storygames/kit/DragForwardBridge.h"

#include "engine/media/drawing/Camera.h"
#include "engine/ui/events/EventData.h"

namespace vta {

engine::Vector2 DragForwardBridge::ToWorld(engine::Vector2 screen) {
  const engine::Camera* camera = engine::Camera::Main();
  // Without a main camera the deltas stay in screen units.
  if (!camera) return screen;
  const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {world.x, world.y};
}

void DragForwardBridge::OnBeginDrag(engine::PointerEventData& eventData) { m_LastPos = ToWorld(eventData.position); }

void DragForwardBridge::OnDrag(engine::PointerEventData& eventData) {
  const engine::Vector2 current = ToWorld(eventData.position);
  const engine::Vector2 delta = current - m_LastPos;
  // Stored before the listeners run, so each delta covers one step, not the whole drag.
  m_LastPos = current;
  OnDragEvent(delta);
}

}  // namespace vta
