/*
 * Turns the pointer position into a ray through the camera on the same object and appends one
 * RaycastResult for each 2D collider it meets. Entries already in the list are left alone. A
 * disabled camera, or a pointer outside its pixel rectangle, adds nothing.
 */
#include "engine/physics2d/Physics2DRaycaster.h"

#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"

namespace engine {

Camera* Physics2DRaycaster::EventCamera() { return GetComponent<Camera>(); }

void Physics2DRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Camera* camera = EventCamera();
  if (!camera || !camera->IsActiveAndEnabled()) return;
  const Rect pixels = camera->PixelRect();
  const Vector2 pos = eventData.position;
  if (pos.x < pixels.x || pos.y < pixels.y || pos.x > pixels.x + pixels.width || pos.y > pixels.y + pixels.height) return;
  const Ray ray = camera->ScreenPointToRay({pos.x, pos.y, 0});
  const float distance = camera->farClipPlane - camera->nearClipPlane;
  auto hits = Physics2D::GetRayIntersectionAll(ray, distance, camera->cullingMask & eventMask);
  // The hits come sorted, so the cut drops the farthest: 5 hits with a limit of 2 keep the two
  // nearest.
  if (maxRayIntersections > 0 && static_cast<int>(hits.size()) > maxRayIntersections)
    hits.resize(static_cast<size_t>(maxRayIntersections));
  for (const RaycastHit2D& hit : hits) {
    Collider2D* c = hit.Collider();
    if (!c) continue;
    RaycastResult r;
    r.gameObject = &c->Object();
    r.module = this;
    r.distance = hit.distance;
    // The place in the shared list, so it counts on from entries that were there before.
    r.index = static_cast<float>(results.size());
    r.worldPosition = ray.GetPoint(hit.distance);
    r.worldNormal = {hit.normal.x, hit.normal.y, 0};
    r.screenPosition = pos;
    // Without a sprite renderer the result keeps its default sorting order.
    if (auto* sprite = c->GetComponent<SpriteRenderer>()) r.sortingOrder = sprite->sortingOrder;
    results.push_back(r);
  }
}

}  // namespace engine
