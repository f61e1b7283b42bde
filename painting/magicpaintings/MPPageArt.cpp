/*
 * Rasterises outlines into one flag per pixel and derives the page picture and the area map from
 * those flags. Circle, Ellipse, Line and Polygon all end in Mark, which only sets flags, so shapes
 * add up and their order does not matter. Label floods the unmarked pixels into numbered areas,
 * and both AreaMap and AreaCount rest on it. Nothing is cached, so the shapes have to be drawn
 * before a texture or count is taken.
 */
#include "painting/magicpaintings/MPPageArt.h"

#include <algorithm>
#include <cmath>

#include "engine/media/images/Texture2D.h"

namespace VTMagicPaintings {

namespace {

// Projects p onto the segment and clamps the position to its ends. With a (0,0), b (10,0) and p
// (13,4), t is 1.3, clamped to 1, so the distance is 5, measured from b. A segment of zero length
// counts as the point a.
float SegmentDistance(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
  const engine::Vector2 ab = b - a;
  const float len2 = ab.SqrMagnitude();
  const float t = len2 > 0 ? std::clamp(engine::Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).Magnitude();
}

}  // namespace

MPPageArt::MPPageArt(int width, int height)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_line(static_cast<size_t>(m_width) * m_height, false) {}

// Tests pixel centres inside the box lo..hi, grown by reach and clipped to the page. A shape
// wholly off the page leaves an empty range and marks nothing.
void MPPageArt::Mark(const std::function<bool(float, float)>& onLine, float reach, engine::Vector2 lo, engine::Vector2 hi) {
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x - reach)));
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y - reach)));
  const int x1 = std::min(m_width - 1, static_cast<int>(std::ceil(hi.x + reach)));
  const int y1 = std::min(m_height - 1, static_cast<int>(std::ceil(hi.y + reach)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (onLine(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) m_line[static_cast<size_t>(y) * m_width + x] = true;
}

void MPPageArt::Circle(engine::Vector2 centre, float radius, float thickness) {
  Ellipse(centre, {radius, radius}, thickness);
}

void MPPageArt::Ellipse(engine::Vector2 centre, engine::Vector2 radii, float thickness) {
  const float half = thickness * 0.5f;
  const float rx = std::max(radii.x, 0.5f), ry = std::max(radii.y, 0.5f);
  Mark(
      [&](float x, float y) {
        // Distance to the ellipse, approximated through the gradient of its implicit form.
        const float dx = (x - centre.x) / rx, dy = (y - centre.y) / ry;
        // f is 1 on the outline, and dividing f - 1 by the gradient's length turns it into pixels.
        // With both radii 10 and a pixel 11 from the centre, f is 1.1 and g is 0.1, so the
        // distance is 1.
        const float f = std::sqrt(dx * dx + dy * dy);
        // At the centre the gradient would divide by zero.
        if (f < 1e-6f) return false;
        const float gx = dx / (f * rx), gy = dy / (f * ry);
        const float g = std::sqrt(gx * gx + gy * gy);
        return std::fabs(f - 1) / std::max(g, 1e-6f) <= half;
      },
      half, centre - radii, centre + radii);
}

void MPPageArt::Line(engine::Vector2 a, engine::Vector2 b, float thickness) {
  const float half = thickness * 0.5f;
  Mark([&](float x, float y) { return SegmentDistance({x, y}, a, b) <= half; }, half,
       {std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

void MPPageArt::Polygon(const std::vector<engine::Vector2>& points, float thickness) {
  // The modulo joins the last point to the first; an empty list draws nothing.
  for (size_t i = 0; i < points.size(); ++i) Line(points[i], points[(i + 1) % points.size()], thickness);
}

std::vector<int> MPPageArt::Label(int minArea, int& count) const {
  const size_t n = m_line.size();
  std::vector<int> label(n, -2);  // -2 not visited, -1 line or speck
  std::vector<size_t> stack, members;
  count = 0;
  for (size_t start = 0; start < n; ++start) {
    if (label[start] != -2) continue;
    if (m_line[start]) {
      label[start] = -1;
      continue;
    }
    // Flood the area through its four neighbours.
    members.clear();
    stack.assign(1, start);
    // Pixels get their label when pushed, not when popped, so none enters the stack twice.
    label[start] = count;
    while (!stack.empty()) {
      const size_t i = stack.back();
      stack.pop_back();
      members.push_back(i);
      const int x = static_cast<int>(i % m_width), y = static_cast<int>(i / m_width);
      const int nx[] = {x - 1, x + 1, x, x};
      const int ny[] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= m_width || ny[k] >= m_height) continue;
        const size_t j = static_cast<size_t>(ny[k]) * m_width + nx[k];
        if (label[j] != -2 || m_line[j]) continue;
        label[j] = count;
        stack.push_back(j);
      }
    }
    // A speck gives its number back: count stays put and the next area reuses it, which keeps the
    // labels gapless from 0 to count - 1.
    if (static_cast<int>(members.size()) < minArea) {
      for (size_t i : members) label[i] = -1;
    } else {
      ++count;
    }
  }
  return label;
}

int MPPageArt::AreaCount(int minArea) const {
  int count = 0;
  Label(minArea, count);
  return count;
}

std::shared_ptr<engine::Texture2D> MPPageArt::Picture() const {
  auto picture = std::make_shared<engine::Texture2D>(m_width, m_height);
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x)
      picture->SetPixel32(x, y, IsLine(x, y) ? engine::Color32(30, 30, 40, 255) : engine::Color32(255, 255, 255, 255));
  picture->Apply();
  return picture;
}

std::shared_ptr<engine::Texture2D> MPPageArt::AreaMap(int minArea) const {
  int count = 0;
  const std::vector<int> label = Label(minArea, count);
  // Values spread over 255 down to 16, so neighbouring labels stay several levels apart.
  const int step = count > 1 ? std::max(1, (255 - 16) / (count - 1)) : 0;
  auto map = std::make_shared<engine::Texture2D>(m_width, m_height);
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      const int l = label[static_cast<size_t>(y) * m_width + x];
      // With three areas the step is 119, which gives the alphas 255, 136 and 17. 0 stays reserved
      // for lines and specks.
      const uint8_t a = l < 0 ? 0 : static_cast<uint8_t>(std::max(1, 255 - l * step));
      map->SetPixel32(x, y, engine::Color32(0, 0, 0, a));
    }
  }
  map->filterMode = engine::FilterMode::Point;
  map->Apply();
  return map;
}

}  // namespace VTMagicPaintings
