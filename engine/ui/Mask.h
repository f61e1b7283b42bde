#pragma once
// Clipping of children to a rectangle: pointers outside it reach nothing below it. A Mask clips to its own
// graphic (drawn or not); a RectMask2D to its rectangle, shrunk by its padding.

#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Mask : public Component, public ICanvasRaycastFilter {
 public:
  bool showMaskGraphic = true;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};

class RectMask2D : public Component, public ICanvasRaycastFilter {
 public:
  Vector4 padding;  // left, bottom, right, top
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};

}  // namespace engine
