#pragma once
// Conversions between screen points and UI rectangles. A null camera stands for an overlay canvas, whose
// world coordinates are screen pixels.

#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

class Camera;
class RectTransform;
class SceneObject;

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

  // A UI object's rectangle on the screen (canvases fitted first): the bounds of its four corners.
  // Throws std::runtime_error when the object is not a UI rectangle under a canvas.
  static Rect ScreenRectOf(const SceneObject& object);
  // The centre of that rectangle's own plane on the screen; the same errors.
  static Vector2 ScreenCenterOf(const SceneObject& object);
};

}  // namespace engine
