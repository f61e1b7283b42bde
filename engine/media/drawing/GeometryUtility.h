#pragma once
// View-volume tests: the six planes of a camera's frustum (normals pointing inwards) and whether a box
// lies at least partly inside them.

#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"

namespace engine {

class Camera;

namespace GeometryUtility {
// Left, right, bottom, top, near, far.
std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
// True when the box is inside or crosses every plane (conservative near the frustum's corners).
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
}  // namespace GeometryUtility

}  // namespace engine
