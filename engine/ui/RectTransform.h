#pragma once
// A transform for UI: a rectangle placed relative to its parent's rectangle by anchors (normalised points
// of the parent rectangle), a pivot (normalised point of its own rectangle), an anchored position (from the
// anchor reference point to the pivot) and a size delta (the size beyond the anchors' span).
//
// The local position stays the source of truth, as for every transform; the anchored position is read
// from it. When a rectangle's size or pivot changes, its children keep their anchored positions (they
// follow the edges they are anchored to).

#include <array>
#include <functional>

#include "engine/core/SceneObject.h"

namespace engine {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 AnchorMin() const { return m_anchorMin; }
  Vector2 AnchorMax() const { return m_anchorMax; }
  Vector2 Pivot() const { return m_pivot; }
  Vector2 SizeDelta() const { return m_sizeDelta; }
  Vector2 AnchoredPosition() const;
  Vector3 AnchoredPosition3D() const;
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetAnchoredPosition3D(Vector3 v);
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Sets the size along an axis, keeping the anchors (the size delta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, `inset` away from it, with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Anchors min (0,0), max (1,1), no offsets: fills the parent.
  void Stretch();

  // The rectangle in local space, relative to the pivot.
  Rect GetRect() const;
  Vector2 Size() const { Rect r = GetRect(); return {r.width, r.height}; }
  // Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // The parent's rectangle (zero size at the origin without a rect-transform parent).
  Rect ParentRect() const;
  // Re-applies the anchored position after the parent's rectangle changed (the children of a rectangle
  // that changed through this class are handled already).
  void RefreshFromParent();

  // Joining, leaving or moving to another parent changes the layouts this rectangle takes part in.
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  Vector2 AnchorReference(const Rect& parent) const;
  // Runs `change` while every child rectangle keeps its anchored position.
  void ChangeKeepingChildren(const std::function<void()>& change);
  void ApplyAnchored(Vector2 anchored);

  Vector2 m_anchorMin{0.5f, 0.5f};
  Vector2 m_anchorMax{0.5f, 0.5f};
  Vector2 m_pivot{0.5f, 0.5f};
  Vector2 m_sizeDelta{100, 100};
};

}  // namespace engine
