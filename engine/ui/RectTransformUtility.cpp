/*
 * Converts between screen points and UI rectangles, in one direction by casting a ray at the
 * rectangle's plane and in the other by projecting its corners or centre. The point tests build on
 * one another: the containment test needs a local point, which comes from the world point where
 * the ray meets the plane, so a miss there makes them all return false. The two functions that
 * take an object look up its rectangle and canvas camera and update the canvases first; the others
 * use the layout as it stands.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/media/drawing/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
  if (!camera) return {world.x, world.y};
  Vector3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
  if (camera) return camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  // The starting depth does not limit what can be hit, because the plane test accepts negative
  // distances when there is no camera.
  return Ray({screenPoint.x, screenPoint.y, -100.0f}, Vector3::Forward());
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                               const Camera* camera, Vector3& worldPoint) {
  worldPoint = {};
  Ray ray = ScreenPointToRay(camera, screenPoint);
  Vector3 normal = rect.Rotation() * Vector3::Back();
  Vector3 origin = rect.Position();
  float facing = Vector3::Dot(ray.direction, normal);
  // A ray almost parallel to the plane has no usable meeting point, and dividing by `facing` would
  // give a huge or infinite distance. The output stays zero, as reset above.
  if (std::fabs(facing) < 1e-6f) return false;
  // The normal's sign cancels out, so either face can be hit. With Forward as +z, an overlay ray
  // from z = -100 to an unrotated rectangle at z = 0 gives -100 / -1 = 100.
  float enter = Vector3::Dot(origin - ray.origin, normal) / facing;
  // Overlay rays reach rectangles on either side of their start; a camera sees only what is in front.
  if (camera && enter < 0) return false;
  worldPoint = ray.GetPoint(enter);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                               const Camera* camera, Vector2& localPoint) {
  localPoint = {};
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  Vector3 local = rect.InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  Rect r = rect.GetRect();
  // Edges included on every side, so a point on a shared border belongs to both neighbours.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::ScreenCenter(const RectTransform& rect, const Camera* camera) {
  Rect r = rect.GetRect();
  // The rectangle is relative to the pivot, so its centre is the transform's position only with a
  // centred pivot. With pivot (0,0) and size 100x40 the local centre is (50,20).
  return WorldToScreenPoint(camera, rect.TransformPoint({r.Center().x, r.Center().y, 0}));
}

namespace {

// The object's rectangle and the camera its canvas sees it through.
std::pair<const RectTransform*, const Camera*> UiPlacement(const SceneObject& object) {
  auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform());
  if (!rect) throw std::runtime_error("Not a UI rectangle: " + object.GetTransform().Path());
  auto* canvas = object.GetComponentInParent<Canvas>();
  if (!canvas) throw std::runtime_error("Not under a canvas: " + object.GetTransform().Path());
  // Has to run before the callers read corners or centres, which would otherwise come from a
  // layout not yet updated.
  Canvas::ForceUpdateCanvases();
  return {rect, canvas->EventCamera()};
}

}  // namespace

Rect RectTransformUtility::ScreenRectOf(const SceneObject& object) {
  auto [rect, camera] = UiPlacement(object);
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  // The first corner sets all four bounds. Starting from the zeros would pull the screen origin
  // into the result: corners from x = 510 to 1410 would give a left edge of 0.
  bool first = true;
  for (const Vector3& corner : rect->GetWorldCorners()) {
    Vector2 p = WorldToScreenPoint(camera, corner);
    minX = first ? p.x : std::min(minX, p.x);
    minY = first ? p.y : std::min(minY, p.y);
    maxX = first ? p.x : std::max(maxX, p.x);
    maxY = first ? p.y : std::max(maxY, p.y);
    first = false;
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

Vector2 RectTransformUtility::ScreenCenterOf(const SceneObject& object) {
  auto [rect, camera] = UiPlacement(object);
  return ScreenCenter(*rect, camera);
}

}  // namespace engine
