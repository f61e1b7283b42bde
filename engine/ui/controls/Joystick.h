#pragma once
// An on-screen joystick: pressed inside its rectangle and dragged, it gives a horizontal and a vertical
// axis from -1 to 1 (the drag's offset from the rectangle's centre over half its size, held within the
// unit circle) and whether it is pressed. The handle, when set, follows the drag.

#include "engine/core/Ref.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/core/SceneObject.h"

namespace engine {

class RectTransform;

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  Ref<RectTransform> handle;
  // How far the handle travels, as a share of half the joystick's size.
  float handleRange = 1.0f;
  // Axis values below this (in magnitude of the whole input) read as zero.
  float deadZone = 0.0f;

  float Horizontal() const { return m_input.x; }
  float Vertical() const { return m_input.y; }
  Vector2 Direction() const { return m_input; }
  bool Pressed() const { return m_pressed; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnDisable() override;

 private:
  void Release();
  Vector2 m_input;
  bool m_pressed = false;
};

}  // namespace engine
