#pragma once
// Lets the UI event system reach objects with 2D colliders: on an object with a Camera, it casts the
// pointer's screen position through that camera against the colliders on layers the camera shows and
// eventMask allows. Pointer handlers on the hit collider's object (or up its parents) then receive the
// events. Hits sort by their sprite renderer's sorting order, then by distance.

#include "engine/core/LayerMask.h"
#include "engine/ui/events/BaseRaycaster.h"

namespace engine {

class Physics2DRaycaster : public BaseRaycaster {
 public:
  int eventMask = LayerMask::kEverything;
  // 0: every hit along the ray; otherwise at most this many, nearest first.
  int maxRayIntersections = 0;

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  Camera* EventCamera() override;
};

}  // namespace engine
