#pragma once
// Quadratic Bezier curves: the path a brush stroke follows between two pointer positions.

#include "engine/math/Math.h"

namespace VTPaintEngine {

class Bezier {
 public:
  // (1 - t)^2 p1 + 2 (1 - t) t cp + t^2 p2, with t clamped to 0..1.
  static engine::Vector3 GetPoint(engine::Vector3 p1, engine::Vector3 controlPoint, engine::Vector3 p2, float t);
  // 2 (1 - t) (cp - p1) + 2 t (p2 - cp); t is taken as given.
  static engine::Vector3 GetFirstDerivative(engine::Vector3 p1, engine::Vector3 cp, engine::Vector3 p2, float t);
};

}  // namespace VTPaintEngine
