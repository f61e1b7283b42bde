/*
 * Sizes and places UI rectangles by groups, grids and fitters, using the minimum, preferred and
 * flexible sizes that LayoutUtility measures. Changes arrive by two ways: calls to
 * MarkLayoutForRebuild, and a once-a-frame comparison of watched plain fields and natural sizes
 * with their last values. Both set dirty flags, which the LateUpdate of each group or fitter
 * clears by laying out again. ForceRebuildLayoutImmediate does not wait for that and works through
 * a sub-tree at once. Marked roots are also gathered in the shared state until TakeMarked collects
 * them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/core/EngineState.h"
#include "engine/core/Time.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Layout groups and size fitters enabled now.
int g_activeLayouts = 0;

// What the layouts read that changes without a call they could see: the settings of layout groups, fitters
// and layout elements (plain fields), and the natural sizes of texts and images a layout measured. Each
// watched component keeps what was read last; a check compares and marks the layouts of what changed.
enum class Watched { Group, Fitter, Element, Text, Image };
// The token tells whether the component still lives, so the pointer need not be followed to find
// out; `seen` holds the values of the last comparison.
struct Watch {
  Component* component;
  std::shared_ptr<LifeToken> token;
  Watched kind;
  std::vector<float> seen;
};
// `index` gives each watched component's slot in `watches`, and the two must change together.
// lateCheckFrame is the last frame in which a late update looked for changes.
struct LayoutState {
  std::vector<Watch> watches;
  std::unordered_map<const Component*, size_t> index;
  LayoutRebuilder::Marked marked;
  int64_t lateCheckFrame = -1;
};
LayoutState& State() { return EngineState<LayoutState>(); }
constexpr size_t kMaxMarkedRoots = 32;

// An enabled image's sprite size in layout units; none without a sprite.
std::optional<Vector2> NaturalSize(const Image& img) {
  if (!img.Enabled() || !img.ActiveSprite()) return std::nullopt;
  Rect r = img.ActiveSprite()->GetRect();
  float ppu = img.ActiveSprite()->PixelsPerUnit() / 100.0f * img.pixelsPerUnitMultiplier;
  // A zero or negative density falls back to one pixel per unit, which also avoids dividing by
  // zero.
  if (ppu <= 0) ppu = 1;
  return Vector2(r.width / ppu, r.height / ppu);
}

// Flattens what a component contributes to layout into numbers, so that one vector comparison
// detects a change. A setting left out here or in WriteSettings can change without a new layout
// following.
void Read(const Watch& w, std::vector<float>& out) {
  out.clear();
  switch (w.kind) {
    case Watched::Group: static_cast<const LayoutGroup*>(w.component)->WriteSettings(out); break;
    case Watched::Fitter: {
      auto* f = static_cast<const ContentSizeFitter*>(w.component);
      out = {static_cast<float>(f->horizontalFit), static_cast<float>(f->verticalFit)};
      break;
    }
    case Watched::Element: {
      auto* e = static_cast<const LayoutElement*>(w.component);
      out = {e->Enabled() ? 1.0f : 0.0f, e->ignoreLayout ? 1.0f : 0.0f, e->minWidth, e->minHeight,
             e->preferredWidth, e->preferredHeight, e->flexibleWidth, e->flexibleHeight};
      break;
    }
    case Watched::Text: {
      auto* t = static_cast<const Text*>(w.component);
      // A disabled text reads as the single value -1, which differs in length from a measured
      // size, so switching it on or off shows as a change.
      if (t->Enabled()) out = {t->PreferredWidth(), t->PreferredHeight()};
      else out = {-1};
      break;
    }
    case Watched::Image: {
      auto size = NaturalSize(*static_cast<const Image*>(w.component));
      out = size ? std::vector<float>{size->x, size->y} : std::vector<float>{-1};
      break;
    }
  }
}

// Begins watching with the present values as the baseline, so only later changes mark a layout.
// Calling it again for a living component does nothing, which lets the measuring functions call it
// each time they read one.
void StartWatching(Component& c, Watched kind) {
  LayoutState& state = State();
  auto [it, added] = state.index.try_emplace(&c, state.watches.size());
  if (!added) {
    Watch& w = state.watches[it->second];
    // An equal address with another token means that a new component took the memory of a
    // destroyed one, so the old readings must go.
    if (w.token == c.Token()) return;
    w = Watch{&c, c.Token(), kind, {}};  // the slot of a component since destroyed
    Read(w, w.seen);
    return;
  }
  state.watches.push_back(Watch{&c, c.Token(), kind, {}});
  Read(state.watches.back(), state.watches.back().seen);
}

void StopWatching(const Component* c) {
  LayoutState& state = State();
  auto it = state.index.find(c);
  if (it == state.index.end()) return;
  const size_t i = it->second;
  state.index.erase(it);
  // The last watch fills the gap and its index entry is corrected, which keeps removal cheap but
  // changes the order. With watches A, B and C, removing A leaves C in slot 0 and B in slot 1.
  if (i + 1 != state.watches.size()) {
    state.watches[i] = std::move(state.watches.back());
    state.index[state.watches[i].component] = i;
  }
  state.watches.pop_back();
}

LayoutElement* ElementOf(const RectTransform& rect) {
  auto* e = rect.Object().GetComponent<LayoutElement>();
  // Watched even while disabled, because the enabled flag is among the values compared.
  if (e) StartWatching(*e, Watched::Element);
  return e && e->Enabled() ? e : nullptr;
}
LayoutGroup* GroupOf(const RectTransform& rect) {
  auto* g = rect.Object().GetComponent<LayoutGroup>();
  return g && g->Enabled() ? g : nullptr;
}
RectTransform* RectOf(const Component& c) { return dynamic_cast<RectTransform*>(&c.GetTransform()); }

// The late update of a layout group or fitter: changes are looked for once a frame, and the layout is
// applied when something it reads was marked.
template <class Layout>
void LayOutIfMarked(bool& marked, Layout& layout) {
  LayoutState& state = State();
  // The first group or fitter to run in a frame checks on behalf of the others. This comes before
  // `marked` is tested, since the check may set that very flag through the reference.
  if (state.lateCheckFrame != Time::FrameCount()) {
    state.lateCheckFrame = Time::FrameCount();
    LayoutRebuilder::CheckForChanges();
  }
  if (!marked) return;
  // Cleared before laying out, so a mark made during SetLayout survives to the next late update.
  marked = false;
  layout.SetLayout();
}
}  // namespace

int LayoutRebuilder::ActiveLayouts() { return g_activeLayouts; }

void LayoutGroup::OnEnable() {
  // Counted first, because MarkLayoutForRebuild returns at once while the count is zero.
  ++g_activeLayouts;
  StartWatching(*this, Watched::Group);
  SetLayout();
  if (RectTransform* rect = Rect()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}
void LayoutGroup::OnDisable() {
  // What is above reads this group's sizes no more.
  if (RectTransform* rect = Rect()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
  // The mark above comes before the count drops; after it, the last layout to go could no longer
  // mark anything.
  StopWatching(this);
  --g_activeLayouts;
}
void LayoutGroup::OnTransformChildrenChanged() {
  if (RectTransform* rect = Rect()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}
void LayoutGroup::LateUpdate() { LayOutIfMarked(m_layoutDirty, *this); }

void ContentSizeFitter::OnEnable() {
  ++g_activeLayouts;
  StartWatching(*this, Watched::Fitter);
  // Unlike a group, a fitter only marks itself here and is sized at its next late update.
  if (RectTransform* rect = RectOf(*this)) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}
void ContentSizeFitter::OnDisable() {
  StopWatching(this);
  --g_activeLayouts;
}
void ContentSizeFitter::LateUpdate() { LayOutIfMarked(m_layoutDirty, *this); }

void LayoutElement::OnEnable() {
  if (RectTransform* rect = RectOf(*this)) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}
void LayoutElement::OnDisable() {
  if (RectTransform* rect = RectOf(*this)) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

// ---- LayoutUtility --------------------------------------------------------------------------------

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  if (LayoutElement* e = ElementOf(rect)) {
    float v = axis == 0 ? e->minWidth : e->minHeight;
    // A negative value means that the element leaves this size open, and the group on the same
    // object decides.
    if (v >= 0) return v;
  }
  if (LayoutGroup* g = GroupOf(rect)) return g->MinSize(axis);
  return 0;
}

// The first source with an answer wins: layout element, layout group, text, then image. The result
// never falls below the minimum: a preferred 50 with a minimum of 80 gives 80.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  float minSize = GetMinSize(rect, axis);
  if (LayoutElement* e = ElementOf(rect)) {
    float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
    if (v >= 0) return std::max(v, minSize);
  }
  if (LayoutGroup* g = GroupOf(rect)) return std::max(g->PreferredSize(axis), minSize);
  if (auto* t = rect.Object().GetComponent<Text>(); t && t->Enabled()) {
    // Measuring is what starts the watch, so a text whose size no layout has asked for costs
    // nothing in the yearly comparison.
    StartWatching(*t, Watched::Text);
    return std::max(axis == 0 ? t->PreferredWidth() : t->PreferredHeight(), minSize);
  }
  if (auto* img = rect.Object().GetComponent<Image>()) {
    // Watched before its size is known, so a sprite given later to an empty image is still
    // noticed.
    StartWatching(*img, Watched::Image);
    if (auto size = NaturalSize(*img)) return std::max(Axis(*size, axis), minSize);
  }
  return minSize;
}

// Only a layout element can ask for a share of spare room; groups, texts and images report 0.
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  if (LayoutElement* e = ElementOf(rect)) {
    float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  return 0;
}

// ---- LayoutGroup ----------------------------------------------------------------------------------

RectTransform* LayoutGroup::Rect() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

// The children that take part, in hierarchy order. Inactive ones and those whose enabled element
// sets ignoreLayout get no space and are not moved.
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
  // The alignment is read as a 3x3 table: the remainder gives the column and the quotient the row,
  // so value 5 means 1 across and 0.5 down.
  float alignment = axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
  float start = axis == 0 ? static_cast<float>(padding.left) : static_cast<float>(padding.top);
  float inner = available - (axis == 0 ? padding.Horizontal() : padding.Vertical());
  // With 200 available, 10 of padding on either side and content of 100, centring gives 10 + (180
  // - 100) * 0.5 = 50. Content larger than the room gives a negative offset unless aligned to the
  // start.
  return start + (inner - size) * alignment;
}

void LayoutGroup::WriteSettings(std::vector<float>& out) const {
  out.insert(out.end(), {static_cast<float>(padding.left), static_cast<float>(padding.right),
                         static_cast<float>(padding.top), static_cast<float>(padding.bottom),
                         static_cast<float>(childAlignment)});
}

// Positions are measured from the left and top edges, so a larger position on axis 1 lies lower.
void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position, size);
}

// ---- HorizontalOrVerticalLayoutGroup --------------------------------------------------------------

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform& child, int axis, bool preferred) const {
  // A child that is not controlled reports its current size as both minimum and preferred, so it
  // never shrinks.
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  if (!control) return Axis(child.GetRect().Size(), axis);  // the child keeps its own size
  return preferred ? LayoutUtility::GetPreferredSize(child, axis) : LayoutUtility::GetMinSize(child, axis);
}

void HorizontalOrVerticalLayoutGroup::WriteSettings(std::vector<float>& out) const {
  LayoutGroup::WriteSettings(out);
  auto flag = [](bool b) { return b ? 1.0f : 0.0f; };
  out.insert(out.end(), {spacing, flag(childForceExpandWidth), flag(childForceExpandHeight), flag(childControlWidth),
                         flag(childControlHeight), flag(reverseArrangement)});
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) {
  auto children = LayoutChildren();
  // True on the axis the children are lined up along: axis 1 for a vertical group, axis 0 for a
  // horizontal one. There sizes add up; across it the largest counts. Widths of 30 and 50 with a
  // spacing of 10 make 90 in a row and 50 in a column, before padding.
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

// Works on the two axes separately. Across the line each child is fitted to the inner room on its
// own; along it the children share the room, growing from minimum to preferred and then by their
// flexible weights.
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
        // Forced expansion gives each child a weight of at least 1, even one that asks for none.
        if (expand) fx = std::max(fx, 1.0f);
        // With 100 inside, a minimum of 20 and a preferred 60, a child gets 60, or the full 100 if
        // flexible. A minimum of 120 is kept and overflows; the inner max also keeps clamp's upper
        // bound from falling below its lower one.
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
    // What is left after preferred sizes and gaps; when negative, the children shrink towards
    // their minimums instead.
    float surplus = inner - (totalPref + gaps);
    float perFlexible = 0;
    if (surplus > 0) {
      // With no flexible child the whole line moves by the alignment. Otherwise the surplus is
      // shared by weight: 60 over weights 1 and 2 adds 20 and 40.
      if (totalFlex == 0) pos = AlignmentOffset(axis, available, totalPref + gaps);
      else perFlexible = surplus / totalFlex;
    }
    float lerp = 1;
    // The same fraction of the way from minimum to preferred serves the whole line. Minimums of 20
    // and 20, preferred 60 and 100 and room for 100 give (100 - 40) / (160 - 40) = 0.5, so the
    // sizes are 40 and 60. Below the total minimum the fraction stays 0 and the line overflows.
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
      // Advances by the cell, not by the child's own size, so an uncontrolled child leaves the
      // rest of its cell empty.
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
      // Rounds up: 7 children in 3 columns need 3 rows.
      rows = std::max(1, (n + columns - 1) / columns);
      return;
    case Constraint::FixedRowCount:
      rows = std::max(1, constraintCount);
      columns = std::max(1, (n + rows - 1) / rows);
      return;
    case Constraint::Flexible:
      // A row of cells has one gap fewer than cells, so one spacing is added before dividing: 320
      // wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from
      // losing a column that just fits. Cells that take no room all go in one line, which avoids
      // dividing by zero.
      columns = cellSize.x + spacing.x <= 0 ? n
                : std::max(1, static_cast<int>(std::floor((size.x - padding.Horizontal() + spacing.x + 0.001f) /
                                                          (cellSize.x + spacing.x))));
      rows = cellSize.y + spacing.y <= 0 ? n
             : std::max(1, static_cast<int>(std::floor((size.y - padding.Vertical() + spacing.y + 0.001f) /
                                                       (cellSize.y + spacing.y))));
      return;
  }
}

void GridLayoutGroup::WriteSettings(std::vector<float>& out) const {
  LayoutGroup::WriteSettings(out);
  out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, static_cast<float>(startCorner),
                         static_cast<float>(startAxis), static_cast<float>(constraint),
                         static_cast<float>(constraintCount)});
}

float GridLayoutGroup::PreferredSize(int axis) {
  int n = static_cast<int>(LayoutChildren().size());
  int columns = 1, rows = 1;
  // A flexible grid asks for a nearly square block in width: 10 children give ceil(3.16) = 4
  // columns. Its height below is counted from the columns that fit the present width, so the width
  // should be settled first.
  if (axis == 0) {
    if (constraint == Constraint::FixedColumnCount) columns = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount) columns = std::max(1, (n + constraintCount - 1) / std::max(1, constraintCount));
    else columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    return padding.Horizontal() + columns * cellSize.x + (columns - 1) * spacing.x;
  }
  CellCounts(n, columns, rows);
  // CellCounts reports how many rows fit; the preferred height needs how many rows the children
  // fill.
  if (constraint == Constraint::Flexible || constraint == Constraint::FixedColumnCount)
    rows = std::max(1, (n + columns - 1) / columns);
  return padding.Vertical() + rows * cellSize.y + (rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
  RectTransform* rect = Rect();
  if (!rect) return;
  auto children = LayoutChildren();
  int n = static_cast<int>(children.size());
  // Leaving here also keeps the clamps below valid, since their upper bound n must be at least 1.
  if (n == 0) return;
  int columns = 1, rows = 1;
  CellCounts(n, columns, rows);
  // The corner's number is read as two bits: an odd value fills from the right, and 2 or more from
  // the bottom.
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perMain, countX, countY;
  if (startAxis == Axis::Horizontal) {
    perMain = columns;
    // Only cells in use count towards the aligned block: two children in a grid with room for four
    // columns are centred as two cells.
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
    // Child 3 of 5 in rows of three lands at x = 0, y = 1; with a right-hand start corner the next
    // step mirrors x to 3 - 1 - 0 = 2.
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
  // Width is set before height is measured, because a preferred height can depend on the width, as
  // a flexible grid's does.
  for (int axis = 0; axis < 2; ++axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    if (fit == FitMode::Unconstrained) continue;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis) : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
  }
}

// Children are fitted before their parent, whose own size may be measured from theirs. The dirty
// flag is cleared because the late update would otherwise repeat the work.
void LayoutRebuilder::FitBottomUp(RectTransform& rect) {
  for (Transform* t : rect.Children())
    if (auto* rt = dynamic_cast<RectTransform*>(t); rt && rt->Object().ActiveSelf()) FitBottomUp(*rt);
  if (auto* f = rect.Object().GetComponent<ContentSizeFitter>(); f && f->Enabled()) {
    f->m_layoutDirty = false;
    f->SetLayout();
  }
}

// A group is laid out before its children are visited, because it may set the sizes in which their
// own groups have to arrange things.
void LayoutRebuilder::LayoutTopDown(RectTransform& rect) {
  if (LayoutGroup* g = GroupOf(rect)) {
    g->m_layoutDirty = false;
    g->SetLayout();
  }
  for (Transform* t : rect.Children())
    if (auto* rt = dynamic_cast<RectTransform*>(t); rt && rt->Object().ActiveSelf()) LayoutTopDown(*rt);
}

// The first pass gives the groups fitted sizes to work with; placing children can change those
// sizes, so the fitters run once more. This visits the sub-tree three times whether or not
// anything is marked.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  FitBottomUp(rect);
  LayoutTopDown(rect);
  FitBottomUp(rect);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  if (g_activeLayouts == 0) return;
  // Marks the enabled layout group and fitter of an object; whether it has an enabled group.
  auto mark = [](SceneObject& object) {
    bool group = false;
    for (auto& c : object.Components()) {
      if (!c->IsAlive() || !c->Enabled()) continue;
      if (auto* g = dynamic_cast<LayoutGroup*>(c.get())) {
        g->m_layoutDirty = true;
        group = true;
      } else if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get())) {
        f->m_layoutDirty = true;
      }
    }
    return group;
  };
  mark(rect.Object());
  // A layout group reads the sizes of its children, and the group above it reads this group's.
  Transform* top = &rect;
  while (Transform* parent = top->Parent()) {
    // Climbs while the parents have an enabled group and stops at the first without one. That
    // parent's fitter, if any, has been marked by then, but nothing above it is.
    if (!mark(parent->Object())) break;
    top = parent;
  }
  Marked& marked = State().marked;
  if (marked.all) return;
  const Transform* root = top->Root();
  if (std::find(marked.roots.begin(), marked.roots.end(), root) != marked.roots.end()) return;
  // Beyond 32 different roots the list gives way to one flag that stands for every root, which
  // bounds the search above.
  if (marked.roots.size() == kMaxMarkedRoots) {
    marked.all = true;
    marked.roots.clear();
    return;
  }
  marked.roots.push_back(root);
}

void LayoutRebuilder::CheckForChanges() {
  if (g_activeLayouts == 0) return;
  LayoutState& state = State();
  std::vector<float> now;
  // The index moves on only past a living watch; after a removal the same slot holds another watch
  // that has yet to be looked at.
  for (size_t i = 0; i < state.watches.size();) {
    Watch& w = state.watches[i];
    if (!w.token->alive) {
      StopWatching(w.component);  // by address only (it is gone); the last watch moves here
      continue;
    }
    Read(w, now);
    if (now != w.seen) {
      // The new values become the baseline, so one change marks once; the swap hands the old
      // buffer to the next reading.
      w.seen.swap(now);
      if (RectTransform* rect = RectOf(*w.component)) MarkLayoutForRebuild(*rect);
    }
    ++i;
  }
}

// Hands over the marks gathered since the last call and leaves none behind. The dirty flags on the
// groups and fitters are not touched.
LayoutRebuilder::Marked LayoutRebuilder::TakeMarked() {
  Marked taken;
  std::swap(taken, State().marked);
  return taken;
}

bool LayoutRebuilder::Marked::Holds(const Transform& t) const {
  // Roots are compared by address only and never followed, so an entry whose object is gone does
  // no harm here.
  return all || std::find(roots.begin(), roots.end(), const_cast<Transform&>(t).Root()) != roots.end();
}

}  // namespace engine
