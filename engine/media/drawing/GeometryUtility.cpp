/*
 * Builds the six planes around a camera's view volume and tests boxes against them. The corners
 * come from ViewportToWorldPoint at the near and far distances, so perspective and orthographic
 * cameras take the same path. The box test relies on the normals pointing inwards, which Through
 * ensures.
 */
#include "engine/media/drawing/GeometryUtility.h"

#include "engine/media/drawing/Camera.h"

namespace engine::GeometryUtility {

namespace {

// The plane through a, b, c whose normal points to the side of `inside`.
Plane Through(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
  // The order of the points doesn't matter, as the normal is flipped when `inside` lies behind it.
  // The points must not lie on one line, or the cross product has no direction.
  Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
  Plane p(n, a);
  if (p.GetDistanceToPoint(inside) < 0) p = Plane(-n, a);
  return p;
}

}  // namespace

std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera) {
  auto corner = [&](float x, float y, float z) { return camera.ViewportToWorldPoint({x, y, z}); };
  const float n = camera.nearClipPlane, f = camera.farClipPlane;
  Vector3 n00 = corner(0, 0, n), n10 = corner(1, 0, n), n01 = corner(0, 1, n), n11 = corner(1, 1, n);
  Vector3 f00 = corner(0, 0, f), f10 = corner(1, 0, f), f01 = corner(0, 1, f);
  // The middle of the view halfway between near and far, a point on the inner side of all six
  // planes.
  Vector3 inside = corner(0.5f, 0.5f, (n + f) * 0.5f);
  return {Through(n00, n01, f00, inside), Through(n10, f10, n11, inside), Through(n00, f00, n10, inside),
          Through(n01, n11, f01, inside), Through(n00, n10, n01, inside), Through(f00, f01, f10, inside)};
}

bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
  const Vector3 lo = bounds.Min(), hi = bounds.Max();
  for (const Plane& p : planes) {
    // The box corner furthest along the plane's normal.
    Vector3 far(p.normal.x >= 0 ? hi.x : lo.x, p.normal.y >= 0 ? hi.y : lo.y, p.normal.z >= 0 ? hi.z : lo.z);
    // If even this corner is behind one plane, the whole box is. A corner exactly on the plane
    // still counts as inside.
    if (p.GetDistanceToPoint(far) < 0) return false;
  }
  return true;
}

}  // namespace engine::GeometryUtility
