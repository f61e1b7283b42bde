/*
 * Tests whether a pointer at a screen point falls inside a clipping rectangle, letting it through
 * when the component is inactive or not on a RectTransform.
 */
#include "engine/ui/Mask.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  auto* rt = dynamic_cast<const RectTransform*>(&GetTransform());
  if (!rt || !IsActiveAndEnabled()) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  auto* rt = dynamic_cast<const RectTransform*>(&GetTransform());
  if (!rt || !IsActiveAndEnabled()) return true;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera, local)) return false;
  Rect r = rt->GetRect();
  // Local points and GetRect share the pivot as origin, so edges compare directly: with xMin -50,
  // padding.x 10 rejects points left of -40.
  return local.x >= r.xMin() + padding.x && local.x <= r.xMax() - padding.z && local.y >= r.yMin() + padding.y &&
         local.y <= r.yMax() - padding.w;
}

}  // namespace engine
