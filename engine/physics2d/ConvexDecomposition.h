#pragma once
// Splitting a closed outline into convex pieces: ear clipping into triangles, then merging neighbours
// while the union stays convex and within the vertex limit. Points closer than `weld` are merged and
// straight runs are dropped first. The outline may wind either way; the pieces wind counter-clockwise.
// A self-crossing outline still yields pieces covering it roughly; one with no area yields none.

#include <vector>

#include "engine/math/Math.h"

namespace engine {

std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<Vector2>& outline, int maxVertices = 8,
                                                  float weld = 0.005f);

// Twice the signed area (positive when counter-clockwise).
float SignedArea2(const std::vector<Vector2>& outline);
bool IsConvex(const std::vector<Vector2>& outline);

}  // namespace engine
