/*
 * Places and sizes a rectangle relative to its parent's rectangle. Anchors, pivot and size delta
 * are stored, while the rectangle and the anchored position are worked out at each call from
 * these, the parent and the local position. Changes of shape go through ChangeKeepingChildren,
 * which re-places the direct children and marks affected layouts, so an anchored position that is
 * to survive must be read before the fields change.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {
const RectTransform* ParentRectTransform(const Transform& t) { return dynamic_cast<const RectTransform*>(t.Parent()); }
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

Rect RectTransform::ParentRect() const {
  if (const RectTransform* p = ParentRectTransform(*this)) return p->GetRect();
  return Rect();
}

Rect RectTransform::GetRect() const {
  Rect parent = ParentRect();
  // The size delta adds to the span between the anchors: anchors 0 and 1 in a parent 200 wide with
  // delta -20 give 180, and pivot 0.5 puts xMin at -90.
  Vector2 size = m_sizeDelta + Vector2::Scale(m_anchorMax - m_anchorMin, parent.Size());
  return Rect(-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y);
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  // The pivot picks the point between the anchors: anchors 0 and 1 with pivot 0.25, in a parent
  // from -100 to 100, give -50.
  Vector2 anchor = Lerp2(m_anchorMin, m_anchorMax, m_pivot);
  return parent.Min() + Vector2::Scale(parent.Size(), anchor);
}

Vector2 RectTransform::AnchoredPosition() const {
  Vector3 p = LocalPosition();
  return Vector2(p.x, p.y) - AnchorReference(ParentRect());
}

Vector3 RectTransform::AnchoredPosition3D() const {
  Vector2 a = AnchoredPosition();
  return {a.x, a.y, LocalPosition().z};
}

void RectTransform::ApplyAnchored(Vector2 anchored) {
  Vector2 ref = AnchorReference(ParentRect());
  SetLocalPosition({ref.x + anchored.x, ref.y + anchored.y, LocalPosition().z});
}

void RectTransform::ChangeKeepingChildren(const std::function<void()>& change) {
  // What the layouts read of this rectangle: with a change, the layouts it takes part in are marked.
  auto shape = [this] {
    return std::array<Vector2, 5>{m_anchorMin, m_anchorMax, m_pivot, m_sizeDelta, GetRect().Size()};
  };
  // Without enabled layouts the shape is neither taken nor compared.
  const bool layouts = LayoutRebuilder::ActiveLayouts() > 0;
  const std::array<Vector2, 5> before = layouts ? shape() : std::array<Vector2, 5>{};
  // Read before the change, because the same local position measured from the new rectangle gives
  // another value. A child at -10 from the right edge of a centred parent 100 wide sits at 40, and
  // must move to 90 when the parent grows to 200.
  std::vector<std::pair<RectTransform*, Vector2>> kept;
  for (Transform* c : Children())
    if (auto* rt = dynamic_cast<RectTransform*>(c)) kept.emplace_back(rt, rt->AnchoredPosition());
  change();
  for (auto& [rt, anchored] : kept) {
    // A child whose own size depends on this rectangle passes the change on to its children.
    rt->ChangeKeepingChildren([&] { rt->ApplyAnchored(anchored); });
  }
  // Setting a value equal to the old one marks nothing.
  if (layouts && shape() != before) LayoutRebuilder::MarkLayoutForRebuild(*this);
}

// Joining or leaving a layout need not alter this rectangle's shape, so these events mark without
// comparing.
void RectTransform::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(*this); }
void RectTransform::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(*this); }
void RectTransform::OnTransformParentChanged() { LayoutRebuilder::MarkLayoutForRebuild(*this); }

void RectTransform::RefreshFromParent() {
  Vector2 anchored = AnchoredPosition();
  ChangeKeepingChildren([&] { ApplyAnchored(anchored); });
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, m_anchorMax); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(m_anchorMin, v); }
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  // The anchored position is kept, not the place in the parent, so the rectangle moves along with
  // its anchors.
  Vector2 anchored = AnchoredPosition();
  ChangeKeepingChildren([&] {
    m_anchorMin = min;
    m_anchorMax = max;
    ApplyAnchored(anchored);
  });
}

void RectTransform::SetPivot(Vector2 v) {
  Vector2 anchored = AnchoredPosition();
  ChangeKeepingChildren([&] {
    m_pivot = v;
    ApplyAnchored(anchored);
  });
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Vector2 anchored = AnchoredPosition();
  ChangeKeepingChildren([&] {
    m_sizeDelta = v;
    ApplyAnchored(anchored);
  });
}

// Moving alone leaves the size and pivot as they are, so the children's anchor references still
// hold and need no refresh.
void RectTransform::SetAnchoredPosition(Vector2 v) { ApplyAnchored(v); }
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  ApplyAnchored({v.x, v.y});
  Vector3 p = LocalPosition();
  // ApplyAnchored keeps the old z, so the new one is written afterwards.
  SetLocalPosition({p.x, p.y, v.z});
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Vector2::Scale(m_sizeDelta, m_pivot); }
Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + Vector2::Scale(m_sizeDelta, Vector2::One() - m_pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - OffsetMin();
  // Holds the upper right corner still. With pivot 0.5, size delta 100 and anchored position 50,
  // raising the offset from 0 to 10 gives 90 and 55, so OffsetMax stays 100.
  Vector2 anchored = AnchoredPosition() + Vector2::Scale(offset, Vector2::One() - m_pivot);
  Vector2 size = m_sizeDelta - offset;
  ChangeKeepingChildren([&] {
    m_sizeDelta = size;
    ApplyAnchored(anchored);
  });
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - OffsetMax();
  // Mirrors SetOffsetMin: the position shifts by the pivot's share of the growth, which leaves
  // OffsetMin as it was.
  Vector2 anchored = AnchoredPosition() + Vector2::Scale(offset, m_pivot);
  Vector2 size = m_sizeDelta + offset;
  ChangeKeepingChildren([&] {
    m_sizeDelta = size;
    ApplyAnchored(anchored);
  });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Vector2 parentSize = ParentRect().Size();
  Vector2 delta = m_sizeDelta;
  // The anchors already supply this much of the size: for 150 in a parent 200 wide with anchors 0
  // and 0.5, the delta is 50.
  float span = i == 0 ? (m_anchorMax.x - m_anchorMin.x) * parentSize.x : (m_anchorMax.y - m_anchorMin.y) * parentSize.y;
  (i == 0 ? delta.x : delta.y) = size - span;
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  bool horizontal = edge == Edge::Left || edge == Edge::Right;
  bool fromEnd = edge == Edge::Right || edge == Edge::Top;
  float anchorValue = fromEnd ? 1.0f : 0.0f;
  // Starting from the current values leaves the other axis untouched.
  Vector2 amin = m_anchorMin, amax = m_anchorMax, sd = m_sizeDelta, ap = AnchoredPosition();
  if (horizontal) {
    amin.x = amax.x = anchorValue;
    sd.x = size;
    // From the far edge the position is negative: inset 10, size 100 and pivot 0.5 give -60, which
    // puts the right side at -10.
    ap.x = fromEnd ? -inset - size * (1 - m_pivot.x) : inset + size * m_pivot.x;
  } else {
    amin.y = amax.y = anchorValue;
    sd.y = size;
    ap.y = fromEnd ? -inset - size * (1 - m_pivot.y) : inset + size * m_pivot.y;
  }
  ChangeKeepingChildren([&] {
    m_anchorMin = amin;
    m_anchorMax = amax;
    m_sizeDelta = sd;
    ApplyAnchored(ap);
  });
}

// Makes the rectangle coincide with the parent's whatever the pivot, which is kept.
void RectTransform::Stretch() {
  ChangeKeepingChildren([&] {
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_sizeDelta = {0, 0};
    ApplyAnchored({0, 0});
  });
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = GetRect();
  // Order: lower left, upper left, upper right, lower right, measured from the pivot.
  return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
          Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto c = GetLocalCorners();
  for (auto& p : c) p = TransformPoint(p);
  return c;
}

}  // namespace engine
