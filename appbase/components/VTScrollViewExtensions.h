#pragma once
// Scroll-view helpers for code that moves a list to one of its items (the avatar gallery).

#include "engine/math/Math.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace vta {

class VTScrollViewExtensions {
 public:
  // Where to put the scroll view's content so that `child` comes into view: all canvases are brought up to
  // date first, then −(local position of the viewport + local position of the child), x and y. The caller
  // moves the content there. A scroll view without its own viewport uses its own rectangle; a missing scroll
  // view or child gives (0, 0).
  static engine::Vector2 GetSnapToPositionToBringChildIntoView(const engine::ScrollRect* scrollView,
                                                                const engine::RectTransform* child);
};

}  // namespace vta
