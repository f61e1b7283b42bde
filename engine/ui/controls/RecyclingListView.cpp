/*
 * Shows a long list using objects only for the cells in view. ReloadData stores where each cell
 * starts in m_offsets and the full length in m_total; RefreshActiveCells compares these with the
 * scroll position, returns cells that left to m_pool and fills the ones that entered. LateUpdate
 * notices movement made by the ScrollRect, and starts Snap when one is pending and the list has
 * slowed down. Offsets are kept but cellSize is asked again on use, so its answers must not change
 * without a ReloadData.
 */
#include "engine/ui/controls/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"

namespace engine {

ScrollRect* RecyclingListView::Scroller() const { return GetComponent<ScrollRect>(); }

RectTransform* RecyclingListView::Content() const {
  ScrollRect* s = Scroller();
  return s ? s->content.Get() : nullptr;
}

float RecyclingListView::ViewportSize() const {
  ScrollRect* s = Scroller();
  // Without a ScrollRect or a viewport set on it, the list's own rectangle is the view.
  RectTransform* view = s && s->viewport ? s->viewport.Get() : dynamic_cast<RectTransform*>(&GetTransform());
  if (!view) return 0;
  const Vector2 size = view->Size();
  return direction == Direction::Vertical ? size.y : size.x;
}

float RecyclingListView::ScrollSize() const { return std::max(0.0f, m_total - ViewportSize()); }

float RecyclingListView::ScrollPosition() const {
  RectTransform* c = Content();
  if (!c) return 0;
  const Vector2 p = c->AnchoredPosition();
  // Content moves left as a horizontal list scrolls forward, so an x of -300 is a scroll position
  // of 300.
  return direction == Direction::Vertical ? p.y : -p.x;
}

void RecyclingListView::SetScrollPosition(float position) {
  RectTransform* c = Content();
  if (!c) return;
  Vector2 p = c->AnchoredPosition();
  if (direction == Direction::Vertical)
    p.y = position;
  else
    p.x = -position;
  c->SetAnchoredPosition(p);
  // This also records the new position, so LateUpdate doesn't refresh a second time for it.
  RefreshActiveCells();
}

float RecyclingListView::CellPosition(int dataIndex) const {
  if (m_offsets.empty()) return 0;
  return m_offsets[static_cast<size_t>(std::clamp(dataIndex, 0, static_cast<int>(m_offsets.size()) - 1))];
}

int RecyclingListView::CellIndexAtPosition(float position) const {
  if (m_offsets.empty()) return 0;
  // Finds the first cell starting after the position and steps back one: with offsets 0, 100 and
  // 200, position 150 gives 2 - 1 = 1. A negative position gives -1, which is clamped to 0.
  auto it = std::upper_bound(m_offsets.begin(), m_offsets.end(), position);
  const int index = static_cast<int>(it - m_offsets.begin()) - 1;
  return std::clamp(index, 0, static_cast<int>(m_offsets.size()) - 1);
}

void RecyclingListView::ReloadData() {
  m_loaded = true;
  const int count = numberOfCells ? std::max(0, numberOfCells()) : 0;
  m_offsets.assign(static_cast<size_t>(count), 0);
  m_total = 0;
  // Spacing goes between cells and not after the last: three cells of 100 with spacing 10 start at
  // 0, 110 and 220, and the total is 320.
  for (int i = 0; i < count; ++i) {
    m_offsets[static_cast<size_t>(i)] = m_total;
    m_total += (cellSize ? std::max(0.0f, cellSize(i)) : 0.0f) + (i + 1 < count ? spacing : 0.0f);
  }
  if (RectTransform* c = Content()) {
    if (direction == Direction::Vertical) {
      c->SetAnchors({0, 1}, {1, 1});
      c->SetPivot({0, 1});
      c->SetSizeDelta({0, m_total});
    } else {
      c->SetAnchors({0, 0}, {0, 1});
      c->SetPivot({0, 1});
      c->SetSizeDelta({m_total, 0});
    }
  }
  // Shown cells all go back to the pool, so the refresh below binds them anew even where their
  // index stays in view.
  for (ActiveCell& cell : m_active)
    if (cell.object) {
      cell.object->SetActive(false);
      m_pool.push_back(cell.object);
    }
  m_active.clear();
  // A shorter list may leave the old position past its end: with a total of 320 and a view of 200,
  // position 300 becomes 120.
  SetScrollPosition(std::clamp(ScrollPosition(), 0.0f, ScrollSize()));
}

void RecyclingListView::PlaceCell(SceneObject& cell, int dataIndex) {
  auto* rect = dynamic_cast<RectTransform*>(&cell.GetTransform());
  if (!rect) return;
  const float size = cellSize ? cellSize(dataIndex) : 0.0f;
  const float at = CellPosition(dataIndex);
  if (direction == Direction::Vertical) {
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({0, size});
    rect->SetAnchoredPosition({0, -at});
  } else {
    rect->SetAnchors({0, 0}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({size, 0});
    rect->SetAnchoredPosition({at, 0});
  }
}

void RecyclingListView::RefreshActiveCells() {
  // Recorded before the early return, so LateUpdate doesn't call this every frame while nothing is
  // loaded.
  m_lastPosition = ScrollPosition();
  RectTransform* content = Content();
  if (!m_loaded || !content) return;
  const float from = m_lastPosition, to = m_lastPosition + ViewportSize();
  auto visible = [&](int i) {
    const float start = CellPosition(i);
    const float end = start + (cellSize ? cellSize(i) : 0.0f);
    // Touching an edge doesn't count: for a view from 100 to 300, a cell from 0 to 100 is out and
    // one from 100 to 200 is in.
    return end > from && start < to;
  };
  // Cells that left the view go to the pool.
  std::vector<ActiveCell> kept;
  for (ActiveCell& cell : m_active) {
    if (!cell.object) continue;
    if (cell.dataIndex < static_cast<int>(m_offsets.size()) && visible(cell.dataIndex)) {
      kept.push_back(cell);
    } else {
      cell.object->SetActive(false);
      m_pool.push_back(cell.object);
      if (cellVisibilityChanged) cellVisibilityChanged(*cell.object, cell.dataIndex, false);
    }
  }
  m_active = std::move(kept);
  if (m_offsets.empty()) return;
  // Offsets never decrease, so the loop can stop at the first cell that starts at or past the
  // view's end. The first index may still be out of view when the position falls in the spacing
  // after it.
  for (int i = CellIndexAtPosition(from); i < static_cast<int>(m_offsets.size()) && CellPosition(i) < to; ++i) {
    if (!visible(i)) continue;
    if (std::any_of(m_active.begin(), m_active.end(), [i](const ActiveCell& c) { return c.dataIndex == i; })) continue;
    SceneObject* cell = nullptr;
    // Pooled references may have become empty; those are discarded until a usable one is found.
    while (!m_pool.empty() && !cell) {
      cell = m_pool.back().Get();
      m_pool.pop_back();
    }
    if (!cell && createCell) {
      cell = createCell(*this);
      if (cell) {
        ++m_created;
        cell->GetTransform().SetParent(content, false);
      }
    }
    // With no object to be had, filling stops here and the next refresh tries again.
    if (!cell) return;
    cell->SetActive(true);
    PlaceCell(*cell, i);
    if (bindCell) bindCell(*cell, i);
    m_active.push_back({cell, i});
    if (cellVisibilityChanged) cellVisibilityChanged(*cell, i, true);
  }
}

void RecyclingListView::JumpToDataIndex(int dataIndex, float viewportOffset, float cellOffset, bool tween,
                                        float tweenTime) {
  const float cell = cellSize && !m_offsets.empty() ? cellSize(std::clamp(dataIndex, 0, static_cast<int>(m_offsets.size()) - 1)) : 0.0f;
  // cellOffset picks a point in the cell and viewportOffset the point in the view it should meet.
  // With both 0.5, a cell of 100 at 500 and a view of 400, the target is 500 + 50 - 200 = 350,
  // which centres the cell.
  const float target =
      std::clamp(CellPosition(dataIndex) + cell * cellOffset - ViewportSize() * viewportOffset, 0.0f, ScrollSize());
  if (m_snapTween.IsActive()) m_snapTween.Kill();
  if (!tween || tweenTime <= 0) {
    SetScrollPosition(target);
    return;
  }
  // The ScrollRect's own movement is stopped so that it doesn't pull against the tween.
  if (ScrollRect* s = Scroller()) s->StopMovement();
  // The tween's functions hold this reference instead of a bare pointer, and do nothing once it is
  // empty.
  Ref<RecyclingListView> self(this);
  m_snapTween = Tween::To([self] { return self ? self->ScrollPosition() : 0.0f; },
                          [self](float v) { if (self) self->SetScrollPosition(v); }, target, tweenTime)
                    .SetEase(snapTweenType)
                    .SetLink(Object());
}

void RecyclingListView::PrepareForSnapping() {
  if (m_snapTween.IsActive()) m_snapTween.Kill();
  m_snapPending = true;
}

void RecyclingListView::Snap() {
  m_snapPending = false;
  if (m_offsets.empty()) return;
  if (snapByPage) {
    const float page = ViewportSize();
    if (page <= 0) return;
    // Goes to the nearest page: with pages of 400, position 700 is 1.75 pages, rounds to 2 and
    // gives 800, or the end of the list if that comes first.
    const float target = std::clamp(std::round(ScrollPosition() / page) * page, 0.0f, ScrollSize());
    if (m_snapTween.IsActive()) m_snapTween.Kill();
    if (ScrollRect* s = Scroller()) s->StopMovement();
    Ref<RecyclingListView> self(this);
    m_snapTween = Tween::To([self] { return self ? self->ScrollPosition() : 0.0f; },
                            [self](float v) { if (self) self->SetScrollPosition(v); }, target, snapTweenTime)
                      .SetEase(snapTweenType)
                      .SetLink(Object());
    return;
  }
  // The cell under the watched point is chosen: at position 350 in a view of 400, an offset of 0.5
  // watches 550.
  const int index = CellIndexAtPosition(ScrollPosition() + ViewportSize() * snapWatchOffset);
  JumpToDataIndex(index, snapJumpToOffset, snapCellCenterOffset, true, snapTweenTime);
}

float RecyclingListView::AxisVelocity() const {
  ScrollRect* s = Scroller();
  if (!s) return 0;
  return std::fabs(direction == Direction::Vertical ? s->Velocity().y : s->Velocity().x);
}

void RecyclingListView::Start() {
  if (!m_loaded) ReloadData();
}

void RecyclingListView::LateUpdate() {
  if (ScrollPosition() != m_lastPosition) RefreshActiveCells();
  ScrollRect* s = Scroller();
  const float velocity = AxisVelocity();
  // The request stays pending through the drag and the glide after it, until the speed falls to
  // the threshold; Snap then clears it.
  if (snapping && m_snapPending && !m_snapTween.IsActive() && !(s && s->IsDragging()) &&
      velocity <= snapVelocityThreshold)
    Snap();
  prevVelocity = velocity;
}

void RecyclingListView::OnDisable() {
  if (m_snapTween.IsActive()) m_snapTween.Kill();
}

void RecyclingListView::OnBeginDrag(PointerEventData& /*eventData*/) {
  // A new drag takes over from a running snap and drops a pending one; OnEndDrag asks for it
  // again.
  if (m_snapTween.IsActive()) m_snapTween.Kill();
  m_snapPending = false;
}

void RecyclingListView::OnEndDrag(PointerEventData& /*eventData*/) { m_snapPending = true; }

}  // namespace engine
