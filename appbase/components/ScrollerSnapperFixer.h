#pragma once
// Keeps a recycling list from snapping in the middle of a drag: snapping is off while the child drags and
// comes back when the drag ends; a list that snaps by page snaps at once on release.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class RecyclingListView;
}

namespace vta {

class ScrollerSnapperFixer : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 public:
  void Start() override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  engine::Ref<engine::RecyclingListView> m_Scroller;
};

}  // namespace vta
