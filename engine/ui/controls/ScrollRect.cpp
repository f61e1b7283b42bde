/*
 * Moves a content rectangle inside a view in answer to drags, the wheel and code, then lets it
 * glide or spring back. UpdateBounds measures view and content in the view's local space, and
 * CalculateOffset reads those stored bounds, so they must be refreshed before it runs. The pointer
 * handlers move the content directly; LateUpdate adds inertia and the pull back to the edges,
 * works out the speed of a drag, and reports changes. Drag and LateUpdate share m_velocity and
 * m_dragging: the speed gathered while dragging is what the glide starts from.
 */
#include "engine/ui/controls/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/EventData.h"

namespace engine {
namespace {
// Lets the per-axis loops share one body: axis 0 is x, any other value is y.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

// Critically damped spring towards `target` (as game engines' SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below finite when elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step went past the target; the value then stops exactly there with zero velocity
  // instead of swinging back.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = (output - target) / dt;
  }
  return output;
}

// Turns the distance pulled past an edge into the smaller distance shown, which approaches
// viewSize but never reaches it. With a view of 200, a pull of 100 gives (1 - 1/1.275) * 200,
// about 43. The sign of the pull is kept.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1)) * viewSize * Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return dynamic_cast<RectTransform*>(&GetTransform());
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = ViewRect();
  RectTransform* c = content.Get();
  if (!view) return;
  Rect vr = view->GetRect();
  m_viewBounds = Bounds(Vector3(vr.Center().x, vr.Center().y, 0), Vector3(vr.width, vr.height, 0));
  if (!c) {
    m_contentBounds = Bounds();
    return;
  }
  // Going through world corners takes the content's own scale and rotation into account; the box
  // around the four points is aligned to the view's axes.
  auto corners = c->GetWorldCorners();
  Bounds b(view->InverseTransformPoint(corners[0]), Vector3::Zero());
  for (int i = 1; i < 4; ++i) b.Encapsulate(view->InverseTransformPoint(corners[i]));

  // Content smaller than the view is taken as big as the view, around the content's pivot.
  Vector3 size = b.Size(), center = b.center;
  // The pivot decides which edge stays put while the box grows. With view height 100, content
  // height 60 and pivot y 1, the centre drops by 40 * 0.5 = 20 and the top edge keeps its place.
  Vector2 pivot = c->Pivot();
  Vector3 excess = m_viewBounds.Size() - size;
  if (excess.x > 0) {
    center.x -= excess.x * (pivot.x - 0.5f);
    size.x = m_viewBounds.Size().x;
  }
  if (excess.y > 0) {
    center.y -= excess.y * (pivot.y - 0.5f);
    size.y = m_viewBounds.Size().y;
  }
  m_contentBounds = Bounds(center, size);
}

// Returns the correction that brings the content back to the view's edges if it first moved by
// `delta` from the measured position; zero means no gap on that axis. With a view of 0..100,
// content at 20..320 gives -20, and content at -250..50 gives 50. Axes that can't scroll are
// skipped.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vector3 min = m_contentBounds.Min(), max = m_contentBounds.Max();
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    float d = axis == 0 ? delta.x : delta.y;
    float lo = At(min, axis) + d, hi = At(max, axis) + d;
    float minOffset = At(m_viewBounds.Min(), axis) - lo;
    float maxOffset = At(m_viewBounds.Max(), axis) - hi;
    // The small tolerance keeps rounding noise from counting as a gap and starting the spring.
    if (minOffset < -0.001f) At(offset, axis) = minOffset;
    else if (maxOffset > 0.001f) At(offset, axis) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vector2 current = c->AnchoredPosition();
  // A locked axis keeps its present position, so callers may pass a full vector without checking
  // the flags.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

Vector2 ScrollRect::NormalizedPosition() { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

float ScrollRect::HorizontalNormalizedPosition() {
  UpdateBounds();
  float contentSize = m_contentBounds.Size().x, viewSize = m_viewBounds.Size().x;
  // Nothing is hidden here, so the division below would be by zero; the answer is just one end or
  // the other.
  if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
    return m_viewBounds.Min().x > m_contentBounds.Min().x ? 1.0f : 0.0f;
  // With a view of 0..100 and content at -50..250, this is 50 / 200 = 0.25.
  return (m_viewBounds.Min().x - m_contentBounds.Min().x) / (contentSize - viewSize);
}

float ScrollRect::VerticalNormalizedPosition() {
  UpdateBounds();
  float contentSize = m_contentBounds.Size().y, viewSize = m_viewBounds.Size().y;
  if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
    return m_viewBounds.Min().y > m_contentBounds.Min().y ? 1.0f : 0.0f;
  return (m_viewBounds.Min().y - m_contentBounds.Min().y) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  // The length that doesn't fit in the view. Value 0 lines up the low edges and value 1 the high
  // edges; with 200 hidden and value 0.25 the content starts 50 below the view's low edge.
  float hidden = At(m_contentBounds.Size(), axis) - At(m_viewBounds.Size(), axis);
  float contentMin = At(m_viewBounds.Min(), axis) - value * hidden;
  float shift = contentMin - At(m_contentBounds.Min(), axis);
  if (std::fabs(shift) > 0.01f) {
    Vector2 anchored = c->AnchoredPosition();
    At(anchored, axis) += shift;
    c->SetAnchoredPosition(anchored);
    // Leftover speed would carry the content away from the position just set.
    At(m_velocity, axis) = 0;
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  m_velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  RectTransform* view = ViewRect();
  m_pointerStartLocalCursor = {};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, eventData.PressEventCamera(),
                                                           m_pointerStartLocalCursor);
  // OnDrag measures from this start position and cursor rather than adding up steps, so errors
  // don't build up during a drag.
  m_contentStartPosition = content->AnchoredPosition();
  m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!m_dragging || eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !content)
    return;
  RectTransform* view = ViewRect();
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, eventData.PressEventCamera(),
                                                                local))
    return;
  UpdateBounds();
  Vector2 position = m_contentStartPosition + (local - m_pointerStartLocalCursor);
  // The move is measured from where the content is now, because that is where the bounds were
  // taken.
  Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
  position += offset;
  // Adding the offset put the content exactly at the edge; this lets it out again by the damped
  // distance, so it lags behind the pointer.
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, m_viewBounds.Size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, m_viewBounds.Size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  // The velocity is left alone, so LateUpdate can carry on with the speed of the drag.
  m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 delta = eventData.scrollDelta;
  delta.y *= -1;  // scrolling down shows what lies below
  if (vertical && !horizontal) {
    // A list that scrolls one way takes the stronger wheel axis, so a sideways wheel also moves a
    // vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
  // Elastic content may pass the edge here; LateUpdate springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::OnEnable() {
  UpdateBounds();
  UpdatePrevData();
}

void ScrollRect::UpdatePrevData() {
  m_prevPosition = content ? content->AnchoredPosition() : Vector2();
  m_prevViewBounds = m_viewBounds;
  m_prevContentBounds = m_contentBounds;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  // Unscaled time keeps scrolling alive while the game's time scale is 0.
  float dt = Time::UnscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (dt > 0 && !m_dragging && (offset != Vector2::Zero() || m_velocity != Vector2::Zero())) {
    Vector2 position = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // An axis past its edge is driven by the spring alone; inertia applies again once its offset
      // is zero.
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = At(m_velocity, axis);
        float smooth = elasticity;
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed, smooth, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(m_velocity, axis) = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 falls to about 367 after half a second, in one step or many. Speeds under 1 are
        // cut to 0 so that the glide ends.
        At(m_velocity, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(At(m_velocity, axis)) < 1) At(m_velocity, axis) = 0;
        At(position, axis) += At(m_velocity, axis) * dt;
      } else {
        At(m_velocity, axis) = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      offset = CalculateOffset(position - c->AnchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (m_dragging && inertia && dt > 0) {
    Vector2 newVelocity = (c->AnchoredPosition() - m_prevPosition) / dt;
    // Blends in a part of the newest speed, about a sixth at 60 frames per second, so one jerky
    // frame doesn't decide the glide after release.
    m_velocity = Vector2::Lerp(m_velocity, newVelocity, dt * 10);
  }
  if (!(m_viewBounds == m_prevViewBounds) || !(m_contentBounds == m_prevContentBounds) ||
      c->AnchoredPosition() != m_prevPosition) {
    // Listeners run before the state is saved, so a move they make through SetNormalizedPosition
    // is saved with it and isn't reported again next frame.
    onValueChanged.Invoke(NormalizedPosition());
    UpdatePrevData();
  }
}

}  // namespace engine
