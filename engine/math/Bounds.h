/*
 * Stores only the centre and half sizes; corners are worked out on request and turned back by
 * SetMinMax, the path Encapsulate takes to grow the box. Contains and Intersects count touching
 * faces as inside.
 */
#pragma once
// An axis-aligned box given by its centre and extents (half sizes).

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;
  constexpr Bounds() = default;
  // Takes the full size and halves it: size (2, 4, 6) gives extents (1, 2, 3).
  Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}
  Vector3 Size() const { return extents * 2.0f; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  // Extents are set first because the centre is built from them: min 2 and max 6 give extents 2,
  // then centre 4.
  void SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }
  bool Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // A default Bounds is a zero-size box at the origin, so growing one keeps the origin inside.
  void Encapsulate(Vector3 p) {
    Vector3 lo = Min(), hi = Max();
    SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
              {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }
  bool Intersects(const Bounds& o) const {
    Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace engine
