#pragma once
// The colouring pages' line art, drawn in code: outlines of simple shapes on white paper, and from them the
// area map the brush and the bucket read (each closed area its own alpha value, 0 on the lines).

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Texture2D;
}

namespace VTMagicPaintings {

class MPPageArt {
 public:
  MPPageArt(int width, int height);

  // Outlines `thickness` pixels wide; coordinates are pixels from the bottom left.
  void Circle(engine::Vector2 centre, float radius, float thickness);
  void Ellipse(engine::Vector2 centre, engine::Vector2 radii, float thickness);
  void Line(engine::Vector2 a, engine::Vector2 b, float thickness);
  // A closed outline through the points.
  void Polygon(const std::vector<engine::Vector2>& points, float thickness);

  // The page's picture: dark lines on white.
  std::shared_ptr<engine::Texture2D> Picture() const;
  // The area map: every closed area of at least `minArea` pixels gets its own alpha value (distinct, above
  // 0); lines and smaller specks get 0. Point-filtered, so values are read exactly.
  std::shared_ptr<engine::Texture2D> AreaMap(int minArea = 12) const;
  // The number of areas the map holds.
  int AreaCount(int minArea = 12) const;

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool IsLine(int x, int y) const { return m_line[static_cast<size_t>(y) * m_width + x]; }

 private:
  void Mark(const std::function<bool(float x, float y)>& onLine, float reach, engine::Vector2 lo, engine::Vector2 hi);
  // Area label of every pixel (-1 on lines and specks) and the number of labels.
  std::vector<int> Label(int minArea, int& count) const;

  int m_width, m_height;
  std::vector<bool> m_line;
};

}  // namespace VTMagicPaintings
