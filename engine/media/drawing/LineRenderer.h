#pragma once
// A line through points, drawn as a strip facing the camera: widths and colours run from start to end,
// and a looped line closes back to its first point.

#include <vector>

#include "engine/media/drawing/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  bool useWorldSpace = true;  // otherwise the points are in the object's local space
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();

  int PositionCount() const { return static_cast<int>(m_positions.size()); }
  // Resizing keeps the first points; new ones are at the origin.
  void SetPositionCount(int count);
  Vector3 GetPosition(int index) const { return m_positions.at(static_cast<size_t>(index)); }
  void SetPosition(int index, Vector3 position);
  void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
  const std::vector<Vector3>& Positions() const { return m_positions; }
  void SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  void SetColors(Color start, Color end) {
    startColor = start;
    endColor = end;
  }

  // The points in world space.
  std::vector<Vector3> WorldPositions() const;
  Bounds GetBounds() const override;

 private:
  std::vector<Vector3> m_positions;
};

}  // namespace engine
