#pragma once
// A recycling list on a scroll view: only the cells inside the viewport exist as objects; a cell that
// scrolls out is switched off and handed to the next data index that scrolls in. Put it on the object of
// the ScrollRect; cells are laid out along one axis from the content's top (vertical) or left (horizontal).
//
// Snapping: when `snapping` is on and the list is not dragged, once its speed has fallen to
// snapVelocityThreshold the cell under snapWatchOffset (0..1 of the viewport) is tweened so that its
// snapCellCenterOffset point lies at snapJumpToOffset. With snapByPage, snapping moves to the nearest whole
// page (one viewport length) instead.

#include <functional>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {

class RectTransform;
class ScrollRect;

class RecyclingListView : public Component, public IBeginDragHandler, public IEndDragHandler {
 public:
  enum class Direction { Vertical, Horizontal };

  Direction direction = Direction::Vertical;
  float spacing = 0;

  // The data source.
  std::function<int()> numberOfCells;
  std::function<float(int dataIndex)> cellSize;
  // Makes a new cell object (the list parents it under the content).
  std::function<SceneObject*(RecyclingListView& list)> createCell;
  // Shows a data index in a cell, new or recycled.
  std::function<void(SceneObject& cell, int dataIndex)> bindCell;
  // Told after a cell is switched off (it left the view) or on and bound (it came into view).
  std::function<void(SceneObject& cell, int dataIndex, bool visible)> cellVisibilityChanged;

  bool snapping = false;
  bool snapByPage = false;
  float snapVelocityThreshold = 200;
  float snapWatchOffset = 0.5f;
  float snapJumpToOffset = 0.5f;
  float snapCellCenterOffset = 0.5f;
  float snapTweenTime = 0.3f;
  Ease snapTweenType = Ease::OutQuad;
  // The list's speed along its axis at the last frame (pixels per second).
  float prevVelocity = 0;

  ScrollRect* Scroller() const;
  // Re-reads the data source and rebuilds the visible cells.
  void ReloadData();
  // Distance scrolled from the start, in pixels (0 .. ScrollSize()).
  float ScrollPosition() const;
  void SetScrollPosition(float position);
  float ScrollSize() const;
  float ViewportSize() const;
  // Where a data index starts, in pixels from the start of the content.
  float CellPosition(int dataIndex) const;
  // The data index whose cell covers `position` (clamped to the data).
  int CellIndexAtPosition(float position) const;
  // Moves so that the cell's `cellOffset` point lies at `viewportOffset` of the viewport.
  void JumpToDataIndex(int dataIndex, float viewportOffset = 0, float cellOffset = 0, bool tween = false,
                       float tweenTime = 0.3f);

  // Stops a running snap; the list snaps once it next slows to the threshold.
  void PrepareForSnapping();
  void Snap();
  bool IsSnapping() const { return m_snapTween.IsActive(); }

  // The visible cells and their data indices.
  struct ActiveCell {
    Ref<SceneObject> object;
    int dataIndex;
  };
  const std::vector<ActiveCell>& ActiveCells() const { return m_active; }
  int CreatedCellCount() const { return m_created; }

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 private:
  RectTransform* Content() const;
  float AxisVelocity() const;
  void RefreshActiveCells();
  void PlaceCell(SceneObject& cell, int dataIndex);

  std::vector<float> m_offsets;  // start of each cell
  float m_total = 0;
  std::vector<ActiveCell> m_active;
  std::vector<Ref<SceneObject>> m_pool;
  int m_created = 0;
  bool m_snapPending = false;
  bool m_loaded = false;
  float m_lastPosition = -1;
  Tween m_snapTween;
};

}  // namespace engine
