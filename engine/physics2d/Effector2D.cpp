/*
 * Works out the forces of effectors. The physics world keeps the enabled ones in a list and calls
 * ForceAt once for each body it pushes. Leaving goes through Find, which may give null, so no
 * world has to exist by then.
 */
#include "engine/physics2d/Effector2D.h"

#include <cmath>

#include "engine/math/Random.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

void Effector2D::OnEnable() { Physics2DWorld::Get().AddEffector(*this); }

void Effector2D::OnDisable() {
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->RemoveEffector(*this);
}

float Effector2D::Magnitude() const {
  return forceVariation != 0 ? forceMagnitude + Random::Range(0.0f, forceVariation) : forceMagnitude;
}

Vector2 PointEffector2D::ForceAt(Vector2 source, Vector2 target) const {
  const Vector2 d = target - source;
  const float distance = d.Magnitude() * distanceScale;
  float magnitude = Magnitude();
  // The floors, 1e-3 and its square, keep a body sitting on the source from dividing by zero.
  if (forceMode == EffectorForceMode2D::InverseLinear) magnitude /= std::max(distance, 1e-3f);
  if (forceMode == EffectorForceMode2D::InverseSquared) magnitude /= std::max(distance * distance, 1e-6f);
  return d.Normalized() * magnitude;
}

Vector2 AreaEffector2D::ForceAt(Vector2 /*source*/, Vector2 /*target*/) const {
  float angle = forceAngle;
  if (!useGlobalAngle) {
    // The turned x axis gives the object's angle in the plane: at 90 degrees with a forceAngle of
    // 30, the push goes towards 120.
    const Vector3 right = GetTransform().Rotation() * Vector3::Right();
    angle += std::atan2(right.y, right.x) * Mathf::Rad2Deg;
  }
  const float rad = angle * Mathf::Deg2Rad;
  return Vector2{std::cos(rad), std::sin(rad)} * Magnitude();
}

}  // namespace engine
