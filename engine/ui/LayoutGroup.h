#pragma once
// Automatic layout: rows, columns and grids of the active children of a rectangle, layout elements that
// state a child's sizes, a fitter that sizes a rectangle to its contents and one that keeps its aspect.
// Layouts are applied in LateUpdate, or at once through LayoutRebuilder::ForceRebuildLayoutImmediate.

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

  // Positions (and where asked, sizes) the children now.
  virtual void SetLayout() = 0;
  // The size the children need along an axis, padding included.
  virtual float PreferredSize(int axis) = 0;
  virtual float MinSize(int axis) { return PreferredSize(axis); }

  void LateUpdate() override { SetLayout(); }
  void OnEnable() override;
  void OnDisable() override;

 protected:
  RectTransform* Rect() const;
  std::vector<RectTransform*> LayoutChildren() const;
  // Where a block of `size` starts within `available` along an axis, by the alignment.
  float AlignmentOffset(int axis, float available, float size) const;
  // Places a child with its top-left corner at (x, y) from the top-left inner corner of this rectangle.
  void PlaceChild(RectTransform& child, int axis, float position, float size);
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
  void LateUpdate() override { SetLayout(); }
  void OnEnable() override;
  void OnDisable() override;
};

// Keeps this object's rectangle at an aspect ratio (width / height): one side follows the other, or the
// rectangle fits inside or covers its parent's.
class AspectRatioFitter : public Component {
 public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
  AspectMode aspectMode = AspectMode::None;
  float aspectRatio = 1.0f;

  void SetLayout();
  void LateUpdate() override { SetLayout(); }
};

class LayoutRebuilder {
 public:
  // Fits and lays out `rect` and everything below it, innermost first.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // How many layout groups and size fitters are enabled: with none, there is no layout to rebuild.
  static int ActiveLayouts();
};

}  // namespace engine
