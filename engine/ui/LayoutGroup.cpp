#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

LayoutElement* ElementOf(const RectTransform& rect) {
  auto* e = rect.Object().GetComponent<LayoutElement>();
  return e && e->Enabled() ? e : nullptr;
}
LayoutGroup* GroupOf(const RectTransform& rect) {
  auto* g = rect.Object().GetComponent<LayoutGroup>();
  return g && g->Enabled() ? g : nullptr;
}
// Layout groups and size fitters enabled now.
int g_activeLayouts = 0;
}  // namespace

int LayoutRebuilder::ActiveLayouts() { return g_activeLayouts; }

void LayoutGroup::OnEnable() {
  ++g_activeLayouts;
  SetLayout();
}
void LayoutGroup::OnDisable() { --g_activeLayouts; }
void ContentSizeFitter::OnEnable() { ++g_activeLayouts; }
void ContentSizeFitter::OnDisable() { --g_activeLayouts; }

// ---- LayoutUtility --------------------------------------------------------------------------------

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  if (LayoutElement* e = ElementOf(rect)) {
    float v = axis == 0 ? e->minWidth : e->minHeight;
    if (v >= 0) return v;
  }
  if (LayoutGroup* g = GroupOf(rect)) return g->MinSize(axis);
  return 0;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  float minSize = GetMinSize(rect, axis);
  if (LayoutElement* e = ElementOf(rect)) {
    float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
    if (v >= 0) return std::max(v, minSize);
  }
  if (LayoutGroup* g = GroupOf(rect)) return std::max(g->PreferredSize(axis), minSize);
  if (auto* t = rect.Object().GetComponent<Text>(); t && t->Enabled())
    return std::max(axis == 0 ? t->PreferredWidth() : t->PreferredHeight(), minSize);
  if (auto* img = rect.Object().GetComponent<Image>(); img && img->Enabled() && img->ActiveSprite()) {
    Rect r = img->ActiveSprite()->GetRect();
    float ppu = img->ActiveSprite()->PixelsPerUnit() / 100.0f * img->pixelsPerUnitMultiplier;
    if (ppu <= 0) ppu = 1;
    return std::max((axis == 0 ? r.width : r.height) / ppu, minSize);
  }
  return minSize;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  if (LayoutElement* e = ElementOf(rect)) {
    float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  return 0;
}

// ---- LayoutGroup ----------------------------------------------------------------------------------

RectTransform* LayoutGroup::Rect() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : GetTransform().Children()) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (!rt || !rt->Object().ActiveSelf()) continue;
    if (LayoutElement* e = ElementOf(*rt); e && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  return out;
}

float LayoutGroup::AlignmentOffset(int axis, float available, float size) const {
  int a = static_cast<int>(childAlignment);
  float alignment = axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
  float start = axis == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
  float inner = available - (axis == 0 ? padding.Horizontal() : padding.Vertical());
  return start + (inner - size) * alignment;
}

void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position, size);
}

// ---- HorizontalOrVerticalLayoutGroup --------------------------------------------------------------

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child, int axis, bool preferred) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  if (!control) return Axis(child.GetRect().Size(), axis);  // the child keeps its own size
  return preferred ? LayoutUtility::GetPreferredSize(child, axis) : LayoutUtility::GetMinSize(child, axis);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) {
  auto children = LayoutChildren();
  bool main = (axis == 1) == m_vertical;
  float total = 0;
  for (RectTransform* c : children) {
    float s = ChildSize(*c, axis, true);
    total = main ? total + s : std::max(total, s);
  }
  if (main && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
  return total + (axis == 0 ? padding.Horizontal() : padding.Vertical());
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) {
  auto children = LayoutChildren();
  bool main = (axis == 1) == m_vertical;
  float total = 0;
  for (RectTransform* c : children) {
    float s = ChildSize(*c, axis, false);
    total = main ? total + s : std::max(total, s);
  }
  if (main && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
  return total + (axis == 0 ? padding.Horizontal() : padding.Vertical());
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  RectTransform* rect = Rect();
  if (!rect) return;
  auto children = LayoutChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  Vector2 size = rect->GetRect().Size();
  for (int axis = 0; axis < 2; ++axis) {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    int a = static_cast<int>(childAlignment);
    float alignment = axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
    float available = Axis(size, axis);
    float inner = available - (axis == 0 ? padding.Horizontal() : padding.Vertical());
    bool main = (axis == 1) == m_vertical;
    if (!main) {
      for (RectTransform* c : children) {
        float mn = ChildSize(*c, axis, false), pf = ChildSize(*c, axis, true);
        float fx = control ? LayoutUtility::GetFlexibleSize(*c, axis) : 0;
        if (expand) fx = std::max(fx, 1.0f);
        float required = std::clamp(inner, mn, std::max(mn, fx > 0 ? available : pf));
        float start = AlignmentOffset(axis, available, required);
        if (control) PlaceChild(*c, axis, start, required);
        else PlaceChild(*c, axis, start + (required - pf) * alignment, pf);
      }
      continue;
    }
    std::vector<float> mins, prefs, flexes;
    float totalMin = 0, totalPref = 0, totalFlex = 0;
    for (RectTransform* c : children) {
      float mn = ChildSize(*c, axis, false), pf = ChildSize(*c, axis, true);
      float fx = control ? LayoutUtility::GetFlexibleSize(*c, axis) : 0;
      if (expand) fx = std::max(fx, 1.0f);
      mins.push_back(mn);
      prefs.push_back(pf);
      flexes.push_back(fx);
      totalMin += mn;
      totalPref += pf;
      totalFlex += fx;
    }
    float gaps = children.size() > 1 ? spacing * static_cast<float>(children.size() - 1) : 0;
    float pos = axis == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
    float surplus = inner - (totalPref + gaps);
    float perFlexible = 0;
    if (surplus > 0) {
      if (totalFlex == 0) pos = AlignmentOffset(axis, available, totalPref + gaps);
      else perFlexible = surplus / totalFlex;
    }
    float lerp = 1;
    if (totalPref != totalMin) lerp = Mathf::Clamp01((inner - gaps - totalMin) / (totalPref - totalMin));
    for (size_t i = 0; i < children.size(); ++i) {
      float childSize = Mathf::LerpUnclamped(mins[i], prefs[i], lerp) + flexes[i] * perFlexible;
      if (control) {
        PlaceChild(*children[i], axis, pos, childSize);
      } else {
        // The child keeps its size and sits in its cell by the alignment.
        float own = prefs[i];
        PlaceChild(*children[i], axis, pos + (childSize - own) * alignment, own);
      }
      pos += childSize + spacing;
    }
  }
}

// ---- GridLayoutGroup ------------------------------------------------------------------------------

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
  RectTransform* rect = Rect();
  Vector2 size = rect ? rect->GetRect().Size() : Vector2();
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = std::max(1, constraintCount);
      rows = std::max(1, (n + columns - 1) / columns);
      return;
    case Constraint::FixedRowCount:
      rows = std::max(1, constraintCount);
      columns = std::max(1, (n + rows - 1) / rows);
      return;
    case Constraint::Flexible:
      columns = cellSize.x + spacing.x <= 0 ? n
                : std::max(1, static_cast<int>(std::floor((size.x - padding.Horizontal() + spacing.x + 0.001f) /
                                                          (cellSize.x + spacing.x))));
      rows = cellSize.y + spacing.y <= 0 ? n
             : std::max(1, static_cast<int>(std::floor((size.y - padding.Vertical() + spacing.y + 0.001f) /
                                                       (cellSize.y + spacing.y))));
      return;
  }
}

float GridLayoutGroup::PreferredSize(int axis) {
  int n = static_cast<int>(LayoutChildren().size());
  int columns = 1, rows = 1;
  if (axis == 0) {
    if (constraint == Constraint::FixedColumnCount) columns = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount) columns = std::max(1, (n + constraintCount - 1) / std::max(1, constraintCount));
    else columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    return padding.Horizontal() + columns * cellSize.x + (columns - 1) * spacing.x;
  }
  CellCounts(n, columns, rows);
  if (constraint == Constraint::Flexible || constraint == Constraint::FixedColumnCount)
    rows = std::max(1, (n + columns - 1) / columns);
  return padding.Vertical() + rows * cellSize.y + (rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
  RectTransform* rect = Rect();
  if (!rect) return;
  auto children = LayoutChildren();
  int n = static_cast<int>(children.size());
  if (n == 0) return;
  int columns = 1, rows = 1;
  CellCounts(n, columns, rows);
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perMain, countX, countY;
  if (startAxis == Axis::Horizontal) {
    perMain = columns;
    countX = std::clamp(columns, 1, n);
    countY = std::clamp(rows, 1, (n + perMain - 1) / perMain);
  } else {
    perMain = rows;
    countY = std::clamp(rows, 1, n);
    countX = std::clamp(columns, 1, (n + perMain - 1) / perMain);
  }
  Vector2 size = rect->GetRect().Size();
  float requiredX = countX * cellSize.x + (countX - 1) * spacing.x;
  float requiredY = countY * cellSize.y + (countY - 1) * spacing.y;
  float startX = AlignmentOffset(0, size.x, requiredX), startY = AlignmentOffset(1, size.y, requiredY);
  for (int i = 0; i < n; ++i) {
    int x = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
    int y = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
    if (cornerX == 1) x = countX - 1 - x;
    if (cornerY == 1) y = countY - 1 - y;
    PlaceChild(*children[static_cast<size_t>(i)], 0, startX + (cellSize.x + spacing.x) * x, cellSize.x);
    PlaceChild(*children[static_cast<size_t>(i)], 1, startY + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

// ---- ContentSizeFitter, LayoutRebuilder -----------------------------------------------------------

void ContentSizeFitter::SetLayout() {
  auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
  if (!rect) return;
  for (int axis = 0; axis < 2; ++axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) continue;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis) : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
  }
}

void AspectRatioFitter::SetLayout() {
  auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
  if (!rect || aspectMode == AspectMode::None || !(aspectRatio > 0.0f)) return;
  const Vector2 size = rect->Size();
  switch (aspectMode) {
    case AspectMode::WidthControlsHeight:
      rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.x / aspectRatio);
      break;
    case AspectMode::HeightControlsWidth:
      rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.y * aspectRatio);
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const Rect parent = rect->ParentRect();
      if (parent.width <= 0 || parent.height <= 0) return;
      const bool widthLimits = (parent.width / parent.height > aspectRatio) == (aspectMode == AspectMode::EnvelopeParent);
      const float width = widthLimits ? parent.width : parent.height * aspectRatio;
      const float height = widthLimits ? parent.width / aspectRatio : parent.height;
      rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
      rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
      break;
    }
    case AspectMode::None: break;
  }
}

namespace {
void FitBottomUp(RectTransform& rect) {
  for (Transform* t : rect.Children())
    if (auto* rt = dynamic_cast<RectTransform*>(t); rt && rt->Object().ActiveSelf()) FitBottomUp(*rt);
  if (auto* f = rect.Object().GetComponent<ContentSizeFitter>(); f && f->Enabled()) f->SetLayout();
}
void LayoutTopDown(RectTransform& rect) {
  if (LayoutGroup* g = GroupOf(rect)) g->SetLayout();
  for (Transform* t : rect.Children())
    if (auto* rt = dynamic_cast<RectTransform*>(t); rt && rt->Object().ActiveSelf()) LayoutTopDown(*rt);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  FitBottomUp(rect);
  LayoutTopDown(rect);
  FitBottomUp(rect);
}

}  // namespace engine
