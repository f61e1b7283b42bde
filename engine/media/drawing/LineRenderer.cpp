/*
 * Stores a line's points and works out their world positions and bounds. Both go through
 * WorldPositions, so the local or world space setting is applied in one place.
 */
#include "engine/media/drawing/LineRenderer.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

// A negative count empties the line.
void LineRenderer::SetPositionCount(int count) { m_positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= PositionCount())
    throw std::out_of_range("LineRenderer position index " + std::to_string(index) + " is out of range");
  m_positions[static_cast<size_t>(index)] = position;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return m_positions;
  std::vector<Vector3> out;
  out.reserve(m_positions.size());
  for (const Vector3& p : m_positions) out.push_back(GetTransform().TransformPoint(p));
  return out;
}

Bounds LineRenderer::GetBounds() const {
  const std::vector<Vector3> points = WorldPositions();
  // Without points the bounds shrink to zero size at the object's position.
  if (points.empty()) return Renderer::GetBounds();
  Vector3 lo = points.front(), hi = points.front();
  for (const Vector3& p : points) {
    lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
  }
  // Half the wider end is added on every side, as the strip may face any way: widths 0.1 and 0.3
  // pad by 0.15, so each side of the box grows by 0.3.
  const float pad = std::max(startWidth, endWidth) * 0.5f;
  const Vector3 padding(pad, pad, pad);
  return Bounds((lo + hi) * 0.5f, hi - lo + padding * 2.0f);
}

}  // namespace engine
