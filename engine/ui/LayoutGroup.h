#pragma once
// Automatic layout: rows, columns and grids of the active children of a rectangle, layout elements that
// state a child's sizes, a fitter that sizes a rectangle to its contents and one that keeps its aspect.
// Layouts are applied in LateUpdate, or at once through LayoutRebuilder::ForceRebuildLayoutImmediate.
//
// A layout is applied again only after something it reads changed: a child joined, left, moved among its
// siblings or was activated or deactivated; a rectangle's size, anchors or pivot changed; a layout
// group's, fitter's or layout element's settings changed; or a text's or image's natural size that a
// layout measured changed. Such a change marks the layouts it affects (the rectangle's own and each
// layout group above it, up to the first parent without one), and the root canvas above them is laid out
// whole at its next update. Settings are plain fields, so they are compared with what the last layout saw
// (at each canvas update and once per frame before the late updates). An aspect-ratio fitter, a few
// comparisons, keeps its rectangle every late update.

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

// Sizes a child states for the layout it is in (a negative value: not stated).
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;

  void OnEnable() override;
  void OnDisable() override;
};

class LayoutUtility {
 public:
  // axis 0: width, 1: height.
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Positions (and where asked, sizes) the children now (whether or not anything changed).
  virtual void SetLayout() = 0;
  // The size the children need along an axis, padding included.
  virtual float PreferredSize(int axis) = 0;
  virtual float MinSize(int axis) { return PreferredSize(axis); }

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChildrenChanged() override;

  // The settings a layout is made from, for telling when they changed.
  virtual void WriteSettings(std::vector<float>& out) const;

 protected:
  RectTransform* Rect() const;
  std::vector<RectTransform*> LayoutChildren() const;
  // Where a block of `size` starts within `available` along an axis, by the alignment.
  float AlignmentOffset(int axis, float available, float size) const;
  // Places a child with its top-left corner at (x, y) from the top-left inner corner of this rectangle.
  void PlaceChild(RectTransform& child, int axis, float position, float size);

 private:
  friend class LayoutRebuilder;
  bool m_layoutDirty = true;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool reverseArrangement = false;

  void SetLayout() override;
  float PreferredSize(int axis) override;
  float MinSize(int axis) override;
  void WriteSettings(std::vector<float>& out) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : m_vertical(vertical) {}

 private:
  float ChildSize(RectTransform& child, int axis, bool preferred) const;
  bool m_vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void SetLayout() override;
  float PreferredSize(int axis) override;
  void WriteSettings(std::vector<float>& out) const override;

 private:
  void CellCounts(int childCount, int& columns, int& rows) const;
};

// Sizes this object's rectangle to its contents along the axes asked for.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout();
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LayoutRebuilder;
  bool m_layoutDirty = true;
};

class LayoutRebuilder {
 public:
  // Fits and lays out `rect` and everything below it, innermost first, changed or not.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // Marks the layouts that `rect` takes part in for a rebuild: its own layout group and fitter, and each
  // layout group above it (with that group's fitter) up to the first parent without one.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Compares the settings and measured sizes the layouts read with what they read last, marking the
  // layouts of whatever changed.
  static void CheckForChanges();
  // The tops of the object trees (root transforms) holding layouts marked since the last call.
  struct Marked {
    bool all = false;  // too many trees to list: take every one as marked
    std::vector<const Transform*> roots;
    bool Holds(const Transform& t) const;
  };
  static Marked TakeMarked();
  // How many layout groups and size fitters are enabled: with none, there is no layout to rebuild.
  static int ActiveLayouts();

 private:
  static void FitBottomUp(RectTransform& rect);
  static void LayoutTopDown(RectTransform& rect);
};

}  // namespace engine
