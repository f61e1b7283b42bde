#pragma once
// Helpers for UI rectangles.

#include <string>

#include "engine/math/Math.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace vta {

struct LayoutRectExtension {
  // Anchors (0, 0) and (1, 1) with no size difference: the rectangle fills its parent.
  static void FitParent(engine::RectTransform& rect);
  // A new object `name` with a rectangle, placed under `rect` keeping its local placement.
  static engine::RectTransform* AddChild(engine::RectTransform& rect, const std::string& name);
  // The rectangle in screen pixels with y counted from the top of the screen: the top-left and
  // bottom-right world corners go to the screen (through the canvas's camera for camera and world
  // canvases, without one for overlays), both y become screen height - y; position is the top-left
  // point, size bottom-right minus top-left.
  static engine::Rect GetScreenRect(const engine::RectTransform& rect, const engine::Canvas& canvas);
};

}  // namespace vta
