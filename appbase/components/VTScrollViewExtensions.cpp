/*
 * Works out a scroll position from the local positions of viewport and child, and leaves the
 * moving to the caller.
 */
#include "appbase/components/VTScrollViewExtensions.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollRect.h"

namespace vta {

engine::Vector2 VTScrollViewExtensions::GetSnapToPositionToBringChildIntoView(const engine::ScrollRect* scrollView,
                                                                             const engine::RectTransform* child) {
  if (!scrollView || !child) return {};
  // Layout changes may still be pending; applying them first keeps the positions read below from
  // being stale.
  engine::Canvas::ForceUpdateCanvases();
  const engine::Transform* viewport = scrollView->viewport ? static_cast<const engine::Transform*>(scrollView->viewport.Get())
                                                           : &scrollView->GetTransform();
  const engine::Vector3 viewportLocal = viewport->LocalPosition();
  const engine::Vector3 childLocal = child->LocalPosition();
  // A viewport at (10, 0) and a child at (200, -300) give (-210, 300).
  return {-(viewportLocal.x + childLocal.x), -(viewportLocal.y + childLocal.y)};
}

}  // namespace vta
