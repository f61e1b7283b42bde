#pragma once
// Lets pointer events reach objects with 3D colliders: on a camera's object, it casts the pointer's ray
// through the camera and hands the event system every collider hit, nearest first.

#include "engine/core/LayerMask.h"
#include "engine/ui/events/BaseRaycaster.h"

namespace engine {

class PhysicsRaycaster : public BaseRaycaster {
 public:
  // Layers that take pointer events (further filtered by the camera's culling mask).
  int eventMask = LayerMask::kEverything;

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  Camera* EventCamera() override;
};

}  // namespace engine
