#pragma once
// Rays and planes.

#include "engine/math/Math.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};  // normalized
  Ray() = default;
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
  Vector3 normal{0, 1, 0};  // normalized
  float distance = 0;       // from the origin along the normal, negated (normal · p + distance = 0)
  Plane() = default;
  Plane(Vector3 inNormal, Vector3 inPoint)
      : normal(inNormal.Normalized()), distance(-Vector3::Dot(inNormal.Normalized(), inPoint)) {}
  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
  bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
  // Distance along the ray to the plane; false when the ray is parallel or the plane lies behind it
  // (`enter` is then 0 for parallel rays, or the negative distance).
  bool Raycast(const Ray& ray, float& enter) const {
    float a = Vector3::Dot(ray.direction, normal);
    float num = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(a) < 1e-6f) {
      enter = 0.0f;
      return false;
    }
    enter = num / a;
    return enter > 0.0f;
  }
};

}  // namespace engine
