/*
 * Keeps a number between two limits and shows it by moving the anchors of a fill and a handle. A
 * press or drag goes through UpdateDrag, which turns the pointer's place on the track into a 0..1
 * share and passes it to SetNormalizedValue. Set is where a new value is clamped, stored, drawn
 * and announced, in that order.
 */
#include "engine/ui/controls/Slider.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/EventData.h"

namespace engine {

float Slider::ClampValue(float v) const {
  // The limits may be given in reverse order, so they are sorted before clamping.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float c = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) c = std::round(c);
  return c;
}

// Rounds on reading too, so a fraction stored before wholeNumbers was turned on doesn't show.
float Slider::Value() const { return wholeNumbers ? std::round(m_value) : m_value; }

float Slider::NormalizedValue() const {
  // With equal limits there is no range to divide by, so the share is 0.
  if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
  return Mathf::InverseLerp(minValue, maxValue, Value());
}

void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

void Slider::SetMinValue(float v) {
  minValue = v;
  Set(m_value, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue = v;
  Set(m_value, true);
  // Set returns early if the value still fits, yet its share changes: 5 in 0..10 sits at 0.5, but
  // at 0.25 once the maximum is 20.
  UpdateVisuals();
}

void Slider::Set(float v, bool sendCallback) {
  float c = ClampValue(v);
  if (m_value == c) return;
  m_value = c;
  // Drawn before the callback, so listeners find the slider up to date.
  UpdateVisuals();
  if (sendCallback) onValueChanged.Invoke(c);
}

void Slider::UpdateVisuals() {
  int axis = Axis();
  float n = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    Vector2 amin = fill->AnchorMin(), amax = fill->AnchorMax();
    (axis == 0 ? amin.x : amin.y) = 0;
    (axis == 0 ? amax.x : amax.y) = 1;
    // The fill grows from the far end when reversed: a share of 0.3 covers 0.7..1 instead of
    // 0..0.3.
    if (Reversed()) (axis == 0 ? amin.x : amin.y) = 1 - n;
    else (axis == 0 ? amax.x : amax.y) = n;
    fill->SetAnchors(amin, amax);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 amin = handle->AnchorMin(), amax = handle->AnchorMax();
    float pos = Reversed() ? 1 - n : n;
    (axis == 0 ? amin.x : amin.y) = pos;
    (axis == 0 ? amax.x : amax.y) = pos;
    handle->SetAnchors(amin, amax);
  }
}

RectTransform* Slider::ClickRect() const {
  // The handle's parent is the track it slides along, so pointer positions are measured there; the
  // fill's parent and then this object serve as fallbacks.
  if (RectTransform* h = handleRect.Get()) return dynamic_cast<RectTransform*>(h->Parent());
  if (RectTransform* f = fillRect.Get()) return dynamic_cast<RectTransform*>(f->Parent());
  return dynamic_cast<RectTransform*>(&GetTransform());
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
  return IsActive() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* rect = ClickRect();
  if (!rect) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position, eventData.PressEventCamera(),
                                                                local))
    return;
  Rect r = rect->GetRect();
  int axis = Axis();
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  local -= m_offset;
  // With a track from -100, 200 wide, a pointer at 25 and a grab offset of 5, this gives (20 +
  // 100) / 200 = 0.6. Beyond the ends it stays at 0 or 1.
  float n = Mathf::Clamp01(((axis == 0 ? local.x - r.x : local.y - r.y)) / size);
  SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  Selectable::OnPointerDown(eventData);
  // An offset from an earlier grab would shift the value when the track itself is pressed.
  m_offset = {};
  RectTransform* handle = handleRect.Get();
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position, eventData.EnterEventCamera())) {
    // Grabbing the handle keeps it where it was grabbed.
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position, eventData.PressEventCamera(), local))
      m_offset = local;
  } else {
    UpdateDrag(eventData);
  }
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (MayDrag(eventData)) UpdateDrag(eventData);
}

// Without the threshold even the smallest movement drags the slider.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Stored directly, so enabling the slider doesn't call onValueChanged.
  m_value = ClampValue(m_value);
  UpdateVisuals();
}

}  // namespace engine
