#pragma once
// A source of raycast hits for the event system (UI graphics on a canvas; colliders seen by a camera).

#include <climits>
#include <vector>

#include "engine/ui/events/EventData.h"

namespace engine {

class BaseRaycaster : public Component {
 public:
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
  virtual Camera* EventCamera() = 0;
  // Higher sorts first between raycasters (overlay canvases use their sorting and render order).
  virtual int SortOrderPriority() { return INT_MIN; }
  virtual int RenderOrderPriority() { return INT_MIN; }
  // The raycaster at the root of this one's tree; depths only compare within one root.
  virtual BaseRaycaster* RootRaycaster() { return this; }
};

}  // namespace engine
