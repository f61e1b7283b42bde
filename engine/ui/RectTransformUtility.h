#pragma once
// Conversions between screen points and UI rectangles. A null camera stands for an overlay canvas, whose
// world coordinates are screen pixels.

#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
  static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
  // Where the screen point's ray meets the rectangle's plane; false when it misses the plane.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector3& worldPoint);
  // The same point in the rectangle's local space (relative to its pivot).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
  // The rectangle's centre on the screen.
  static Vector2 ScreenCenter(const RectTransform& rect, const Camera* camera);
};

}  // namespace engine
