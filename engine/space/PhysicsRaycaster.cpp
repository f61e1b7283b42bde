/*
 * Turns a pointer position into a ray through the camera on the same object and appends one result
 * per collider hit, leaving entries already in the list untouched.
 */
#include "engine/space/PhysicsRaycaster.h"

#include "engine/media/drawing/Camera.h"
#include "engine/space/Collider.h"
#include "engine/space/Physics.h"

namespace engine {

Camera* PhysicsRaycaster::EventCamera() { return GetComponent<Camera>(); }

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Camera* camera = EventCamera();
  if (!camera || !camera->IsActiveAndEnabled()) return;
  Vector3 screen(eventData.position.x, eventData.position.y, 0);
  Rect pixels = camera->PixelRect();
  // Both edges count as inside: with x 100 and width 200, positions 100 to 300 pass.
  if (screen.x < pixels.x || screen.y < pixels.y || screen.x > pixels.x + pixels.width ||
      screen.y > pixels.y + pixels.height)
    return;
  Ray ray = camera->ScreenPointToRay(screen);
  // The ray starts at the near plane; hits count up to the far plane.
  float reach = camera->farClipPlane - camera->nearClipPlane;
  // A layer must be in both masks: 0b0110 and 0b0011 leave 0b0010.
  int mask = camera->cullingMask & eventMask;
  std::vector<RaycastHit> hits = Physics::RaycastAll(ray, reach, mask);
  // Restarts at 0 on each call and follows RaycastAll's nearest-first order.
  int index = 0;
  for (const RaycastHit& hit : hits) {
    RaycastResult r;
    r.gameObject = Ref<SceneObject>(&hit.collider->Object());
    r.module = this;
    r.distance = hit.distance;
    r.index = static_cast<float>(index++);
    r.worldPosition = hit.point;
    r.worldNormal = hit.normal;
    r.screenPosition = eventData.position;
    results.push_back(r);
  }
}

}  // namespace engine
