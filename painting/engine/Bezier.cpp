/*
 * Evaluates the curve and its tangent directly from three points, keeping no state.
 */
#include "painting/engine/Bezier.h"

namespace VTPaintEngine {

engine::Vector3 Bezier::GetPoint(engine::Vector3 p1, engine::Vector3 controlPoint, engine::Vector3 p2, float t) {
  // A t below 0 therefore gives exactly p1, and one above 1 gives p2.
  t = engine::Mathf::Clamp01(t);
  const float u = 1.0f - t;
  return p1 * (u * u) + controlPoint * (2.0f * u * t) + p2 * (t * t);
}

engine::Vector3 Bezier::GetFirstDerivative(engine::Vector3 p1, engine::Vector3 cp, engine::Vector3 p2, float t) {
  return (cp - p1) * (2.0f * (1.0f - t)) + (p2 - cp) * (2.0f * t);
}

}  // namespace VTPaintEngine
