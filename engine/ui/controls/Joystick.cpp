/*
 * Turns a pointer's press and drag into a pair of axes. OnPointerDown runs OnDrag at once, so a
 * press off centre gives input before the pointer moves. Pointer up and disabling both end in
 * Release, which zeroes the axes and recentres the handle.
 */
#include "engine/ui/controls/Joystick.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/EventData.h"

namespace engine {

void Joystick::OnPointerDown(PointerEventData& eventData) {
  m_pressed = true;
  OnDrag(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData) {
  auto* rect = GetComponent<RectTransform>();
  // Drags that arrive after Release are ignored until the next press.
  if (!rect || !m_pressed) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position, eventData.PressEventCamera(),
                                                                local))
    return;
  const Vector2 half = rect->Size() * 0.5f;
  Vector2 input{half.x > 0 ? local.x / half.x : 0, half.y > 0 ? local.y / half.y : 0};
  const float magnitude = input.Magnitude();
  // Scaling both axes keeps the direction: (1.2, 1.6) has magnitude 2 and becomes (0.6, 0.8).
  if (magnitude > 1) input = input * (1.0f / magnitude);
  if (magnitude < deadZone) input = Vector2::Zero();
  m_input = input;
  if (handle) handle->SetAnchoredPosition({input.x * half.x * handleRange, input.y * half.y * handleRange});
}

void Joystick::OnPointerUp(PointerEventData&) { Release(); }

void Joystick::OnDisable() { Release(); }

void Joystick::Release() {
  m_pressed = false;
  m_input = Vector2::Zero();
  if (handle) handle->SetAnchoredPosition(Vector2::Zero());
}

}  // namespace engine
