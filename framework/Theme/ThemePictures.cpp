// The pictures the theme paints in code: the icons, the rounded and round shapes, the backdrops and the
// curtain. Each is made of a few shapes given by their signed distance, with anti-aliased edges.
//
// A picture is painted a row at a time: every shape goes over the pixels of the row within its reach in one
// straight loop over arrays of floats, which the compiler vectorises (this file is built with the flags that
// let it, see CMakeLists.txt), and the row's colours are mixed the same way. Each pixel still gets the same
// operations in the same order as when it was worked out alone, so the bytes do not depend on how the rows
// are cut: only the speed does.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "framework/Theme/Theme.h"

namespace vta::theme {
namespace {

using engine::Color;
using engine::Vector2;

// ----- Shapes in a unit square (y up) -----

struct Shape {
  enum class Kind { Circle, Capsule, Box, Polygon } kind = Kind::Circle;
  bool cut = false;  // removes instead of adding
  Vector2 a, b;      // centre / end points / box half size in b
  float r = 0;       // radius (circle, capsule width, box corner, polygon rounding)
  std::vector<Vector2> points;
  Vector2 lo, hi;    // the corners of the box the shape lies in
};

// The box a shape lies in: outside it, it covers nothing.
Shape Bounded(Shape s) {
  switch (s.kind) {
    case Shape::Kind::Circle:
      s.lo = {s.a.x - s.r, s.a.y - s.r}, s.hi = {s.a.x + s.r, s.a.y + s.r};
      break;
    case Shape::Kind::Capsule:
      s.lo = {std::min(s.a.x, s.b.x) - s.r, std::min(s.a.y, s.b.y) - s.r};
      s.hi = {std::max(s.a.x, s.b.x) + s.r, std::max(s.a.y, s.b.y) + s.r};
      break;
    case Shape::Kind::Box:
      s.lo = {s.a.x - s.b.x, s.a.y - s.b.y}, s.hi = {s.a.x + s.b.x, s.a.y + s.b.y};
      break;
    case Shape::Kind::Polygon:
      s.lo = s.hi = s.points.empty() ? Vector2{} : s.points.front();
      for (const Vector2& p : s.points)
        s.lo = {std::min(s.lo.x, p.x), std::min(s.lo.y, p.y)}, s.hi = {std::max(s.hi.x, p.x), std::max(s.hi.y, p.y)};
      s.lo = {s.lo.x - s.r, s.lo.y - s.r}, s.hi = {s.hi.x + s.r, s.hi.y + s.r};
      break;
  }
  return s;
}

Shape Circle(float x, float y, float r, bool cut = false) {
  return Bounded({Shape::Kind::Circle, cut, {x, y}, {}, r, {}, {}, {}});
}
Shape Line(float x0, float y0, float x1, float y1, float w, bool cut = false) {
  return Bounded({Shape::Kind::Capsule, cut, {x0, y0}, {x1, y1}, w, {}, {}, {}});
}
Shape Box(float x, float y, float hw, float hh, float r = 0, bool cut = false) {
  return Bounded({Shape::Kind::Box, cut, {x, y}, {hw, hh}, r, {}, {}, {}});
}
Shape Poly(std::vector<Vector2> points, float round = 0, bool cut = false) {
  return Bounded({Shape::Kind::Polygon, cut, {}, {}, round, std::move(points), {}, {}});
}

std::vector<Vector2> StarPoints(float cx, float cy, float outer, float inner) {
  std::vector<Vector2> p;
  for (int i = 0; i < 10; ++i) {
    const float angle = 3.14159265f / 2 + static_cast<float>(i) * 3.14159265f / 5;
    const float r = i % 2 == 0 ? outer : inner;
    p.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  return p;
}

// The box a whole shape list lies in (cuts only take away).
struct Box2 {
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
};
Box2 BoxOf(const std::vector<Shape>& shapes) {
  Box2 box;
  for (const Shape& s : shapes)
    if (!s.cut)
      box.lo = {std::min(box.lo.x, s.lo.x), std::min(box.lo.y, s.lo.y)},
      box.hi = {std::max(box.hi.x, s.hi.x), std::max(box.hi.y, s.hi.y)};
  return box;
}

// ----- Coverage along a row -----

// std::min, std::max and std::clamp to 0..1 by value (the same results), which the vectoriser takes in a
// loop's body where it cannot take the standard ones' references.
inline float Min(float a, float b) { return b < a ? b : a; }
inline float Max(float a, float b) { return a < b ? b : a; }
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (1.0f < v ? 1.0f : v); }

// How much of a pixel a shape covers from its signed distance `d` (in the picture's units), and the
// coverage so far with that shape added or cut away.
inline float Fold(float cover, float d, float pixel, bool cut) {
  const float c = Clamp01(0.5f - d / pixel);
  return cut ? Min(cover, 1 - c) : Max(cover, c);
}

void CoverCircle(const Shape& s, const float* __restrict xs, float y, float pixel, float* __restrict cover, int from,
                 int to) {
  const float ax = s.a.x, dy = y - s.a.y, dyy = dy * dy, r = s.r;
  const bool cut = s.cut;
  for (int i = from; i < to; ++i) {
    const float dx = xs[i] - ax;
    cover[i] = Fold(cover[i], std::sqrt(dx * dx + dyy) - r, pixel, cut);
  }
}

void CoverCapsule(const Shape& s, const float* __restrict xs, float y, float pixel, float* __restrict cover, int from,
                  int to) {
  const float ax = s.a.x, bax = s.b.x - s.a.x, bay = s.b.y - s.a.y, r = s.r;
  const float along = std::max(bax * bax + bay * bay, 1e-9f);
  const float pay = y - s.a.y, payBay = pay * bay;
  const bool cut = s.cut;
  for (int i = from; i < to; ++i) {
    const float pax = xs[i] - ax;
    const float h = Clamp01((pax * bax + payBay) / along);
    const float qx = pax - bax * h, qy = pay - bay * h;
    cover[i] = Fold(cover[i], std::sqrt(qx * qx + qy * qy) - r, pixel, cut);
  }
}

void CoverBox(const Shape& s, const float* __restrict xs, float y, float pixel, float* __restrict cover, int from,
              int to) {
  const float ax = s.a.x, bx = s.b.x, r = s.r;
  const float qy = std::abs(y - s.a.y) - s.b.y + s.r, my = std::max(qy, 0.0f), myy = my * my;
  const bool cut = s.cut;
  for (int i = from; i < to; ++i) {
    const float qx = std::abs(xs[i] - ax) - bx + r, mx = Max(qx, 0.0f);
    cover[i] = Fold(cover[i], std::sqrt(mx * mx + myy) + Min(Max(qx, qy), 0.0f) - r, pixel, cut);
  }
}

// A polygon's distance is the nearest of its edges', negative inside (an even-odd crossing count, edge by
// edge over the whole row); `nearest` and `sign` hold a row's worth of scratch.
void CoverPolygon(const Shape& s, const float* __restrict xs, float y, float pixel, float* __restrict cover,
                  float* __restrict nearest, float* __restrict sign, int from, int to) {
  const std::vector<Vector2>& v = s.points;
  {
    const float x0 = v[0].x, wy = y - v[0].y, wyy = wy * wy;
    for (int i = from; i < to; ++i) {
      const float wx = xs[i] - x0;
      nearest[i] = wx * wx + wyy;
      sign[i] = 1;
    }
  }
  for (size_t k = 0, j = v.size() - 1; k < v.size(); j = k, ++k) {
    const float ex = v[j].x - v[k].x, ey = v[j].y - v[k].y, vx = v[k].x;
    const float wy = y - v[k].y, wyEy = wy * ey, exWy = ex * wy;
    const float along = std::max(ex * ex + ey * ey, 1e-9f);
    // The edge flips a pixel's side where the row lies within the edge's height and the pixel on the
    // edge's one side (or outside that height and on its other side); an edge whose height the row
    // misses on one side only flips nothing.
    const bool above = y >= v[k].y, below = y < v[j].y;
    for (int i = from; i < to; ++i) {
      const float wx = xs[i] - vx;
      const float h = Clamp01((wx * ex + wyEy) / along);
      const float bx = wx - ex * h, by = wy - ey * h;
      nearest[i] = Min(nearest[i], bx * bx + by * by);
    }
    if (above != below) continue;
    for (int i = from; i < to; ++i) {
      const bool left = exWy > ey * (xs[i] - vx);
      sign[i] = left == above ? -sign[i] : sign[i];
    }
  }
  const float r = s.r;
  const bool cut = s.cut;
  for (int i = from; i < to; ++i) cover[i] = Fold(cover[i], sign[i] * std::sqrt(nearest[i]) - r, pixel, cut);
}

// The coverage of a shape list along the rows of one picture, whose pixels' centres across lie at
// (i + 0.5) * step.
class RowCover {
 public:
  RowCover(int count, float step)
      : m_step(step), m_xs(static_cast<size_t>(count)), m_cover(m_xs.size()), m_nearest(m_xs.size()), m_sign(m_xs.size()) {
    for (int i = 0; i < count; ++i) m_xs[static_cast<size_t>(i)] = (static_cast<float>(i) + 0.5f) * step;
  }

  const std::vector<float>& Xs() const { return m_xs; }

  // Works out the coverage of `shapes` at height `y` for the columns [from, to) (the others are left as
  // they were); `pixel` is the width of the anti-aliased edge. A shape reaches the pixels whose centres lie
  // within a pixel of its box.
  const float* Cover(const std::vector<Shape>& shapes, float y, float pixel, int from, int to) {
    float* cover = m_cover.data();
    std::fill(cover + from, cover + to, 0.0f);
    for (const Shape& s : shapes) {
      if (y < s.lo.y - pixel || y > s.hi.y + pixel) continue;
      const auto [first, last] = Columns(s.lo.x - pixel, s.hi.x + pixel);
      const int a = std::max(from, first), b = std::min(to, last);
      if (a >= b) continue;
      switch (s.kind) {
        case Shape::Kind::Circle: CoverCircle(s, m_xs.data(), y, pixel, cover, a, b); break;
        case Shape::Kind::Capsule: CoverCapsule(s, m_xs.data(), y, pixel, cover, a, b); break;
        case Shape::Kind::Box: CoverBox(s, m_xs.data(), y, pixel, cover, a, b); break;
        case Shape::Kind::Polygon:
          if (!s.points.empty()) CoverPolygon(s, m_xs.data(), y, pixel, cover, m_nearest.data(), m_sign.data(), a, b);
          break;
      }
    }
    return cover;
  }

  // The columns [from, to) a box's shapes can reach in a row (a pixel more each side), none when the row
  // misses the box.
  std::pair<int, int> Reach(const Box2& box, float y, float pixel) const {
    if (y < box.lo.y - pixel || y > box.hi.y + pixel) return {0, 0};
    return Columns(box.lo.x - pixel, box.hi.x + pixel);
  }

 private:
  // The columns whose centres lie in [left, right].
  std::pair<int, int> Columns(float left, float right) const {
    return {First([&](float x) { return !(x < left); }, left), First([&](float x) { return x > right; }, right)};
  }
  // The first column whose centre is `past` (false, then true across the row), near `at`: a guess from the
  // spacing, moved to where the comparison itself says.
  template <class Past>
  int First(Past past, float at) const {
    const int n = static_cast<int>(m_xs.size());
    int i = static_cast<int>(std::clamp(at / m_step, 0.0f, static_cast<float>(n)));
    while (i > 0 && past(m_xs[static_cast<size_t>(i - 1)])) --i;
    while (i < n && !past(m_xs[static_cast<size_t>(i)])) ++i;
    return i;
  }

  float m_step;
  std::vector<float> m_xs, m_cover, m_nearest, m_sign;
};

// ----- Textures -----

// A texture for a picture painted here: smooth when scaled, clamped at its edges.
std::shared_ptr<engine::Texture2D> Canvas(int width, int height, const std::string& name) {
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  texture->name = name;
  texture->filterMode = engine::FilterMode::Bilinear;
  texture->wrapMode = engine::TextureWrapMode::Clamp;
  return texture;
}

// A channel of 0..1 as a byte's value 0..255, rounded.
inline uint32_t ByteValue(float channel) { return static_cast<uint32_t>(static_cast<int>(Clamp01(channel) * 255.0f + 0.5f)); }
inline uint8_t Byte(float channel) { return static_cast<uint8_t>(ByteValue(channel)); }
engine::Color32 Bytes(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A pixel's four bytes (r, g, b, a in memory) as one word, so that a row is made in words and copied
// into the texture whole.
static_assert(sizeof(engine::Color32) == 4 && std::is_trivially_copyable_v<engine::Color32>);
inline uint32_t Word(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if constexpr (std::endian::native == std::endian::little) return r | g << 8 | b << 16 | a << 24;
  return r << 24 | g << 16 | b << 8 | a;
}
inline uint32_t Word(const engine::Color32& c) { return Word(c.r, c.g, c.b, c.a); }

// One row of a picture: its pixels as words, and colours being mixed for some of them, a float array per
// channel (opaque).
struct Row {
  std::vector<uint32_t> words;
  std::vector<float> r, g, b;
  explicit Row(int width) : words(static_cast<size_t>(width)), r(words.size()), g(r), b(r) {}

  void Fill(uint32_t word) {
    uint32_t* __restrict out = words.data();
    for (size_t i = 0; i < words.size(); ++i) out[i] = word;
  }
  void CopyTo(engine::Color32* out) const {
    std::memcpy(static_cast<void*>(out), words.data(), words.size() * sizeof(uint32_t));
  }

  // Starts mixing the columns [from, to) from one colour.
  void Mix(int from, int to, const Color& c) {
    float* __restrict pr = r.data();
    float* __restrict pg = g.data();
    float* __restrict pb = b.data();
    for (int i = from; i < to; ++i) pr[i] = c.r, pg[i] = c.g, pb[i] = c.b;
  }
  // Towards `c` by t[i] * scale (clamped to 0..1), as Color::Lerp does.
  void Towards(const Color& c, const float* __restrict t, float scale, int from, int to) {
    float* __restrict pr = r.data();
    float* __restrict pg = g.data();
    float* __restrict pb = b.data();
    for (int i = from; i < to; ++i) {
      const float k = Clamp01(t[i] * scale);
      pr[i] = pr[i] + (c.r - pr[i]) * k;
      pg[i] = pg[i] + (c.g - pg[i]) * k;
      pb[i] = pb[i] + (c.b - pb[i]) * k;
    }
  }
  // The mixed colours of [from, to) into the row's words.
  void Mixed(int from, int to) {
    uint32_t* __restrict out = words.data();
    for (int i = from; i < to; ++i) out[i] = Word(ByteValue(r[i]), ByteValue(g[i]), ByteValue(b[i]), 255);
  }
  // White pixels whose alpha is `cover` over [from, to).
  void White(const float* __restrict cover, int from, int to) {
    uint32_t* __restrict out = words.data();
    for (int i = from; i < to; ++i) out[i] = Word(255, 255, 255, ByteValue(cover[i]));
  }
};

// A white picture of `size` square whose shapes are in its alpha; only the pixels near the shapes' box are
// worked out, the rest stays clear.
std::shared_ptr<engine::Texture2D> PaintMask(int size, const std::vector<Shape>& shapes, const std::string& name) {
  const float pixel = 1.0f / static_cast<float>(size);
  const Box2 box = BoxOf(shapes);
  auto texture = Canvas(size, size, name);
  const std::span<engine::Color32> pixels = texture->Pixels();
  const float n = static_cast<float>(size);
  // Clamped before they become whole numbers: a list of cuts alone has an empty box far outside.
  auto first = [&](float at) { return static_cast<int>(std::clamp(std::floor((at - pixel) * n), 0.0f, n)); };
  auto last = [&](float at) { return static_cast<int>(std::clamp(std::ceil((at + pixel) * n), 0.0f, n)); };
  const int x0 = first(box.lo.x), x1 = last(box.hi.x), y0 = first(box.lo.y), y1 = last(box.hi.y);
  RowCover cover(size, pixel);
  Row row(size);
  const uint32_t clear = Word(255, 255, 255, 0);
  row.Fill(clear);
  for (int y = 0; y < size; ++y) {
    // The rows in the box write the same columns; past it the row is clear again.
    if (y >= y0 && y < y1) row.White(cover.Cover(shapes, (static_cast<float>(y) + 0.5f) * pixel, pixel, x0, x1), x0, x1);
    if (y == y1) row.Fill(clear);
    row.CopyTo(pixels.data() + static_cast<size_t>(y) * size);
  }
  texture->Apply(false);
  return texture;
}

constexpr int kIconPixels = 128;

std::shared_ptr<engine::Sprite> PaintIcon(const std::string& name, const std::vector<Shape>& shapes) {
  auto sprite = engine::Sprite::Create(PaintMask(kIconPixels, shapes, "Icon " + name));
  sprite->name = name;
  return sprite;
}

// The icons, each a few shapes in the unit square.
const std::map<std::string, std::vector<Shape>, std::less<>>& IconShapes() {
  static const std::map<std::string, std::vector<Shape>, std::less<>> shapes = [] {
    std::map<std::string, std::vector<Shape>, std::less<>> m;
    const float w = 0.075f;
    m["close"] = {Line(0.27f, 0.27f, 0.73f, 0.73f, w), Line(0.27f, 0.73f, 0.73f, 0.27f, w)};
    m["back"] = {Line(0.25f, 0.5f, 0.77f, 0.5f, w), Line(0.25f, 0.5f, 0.48f, 0.73f, w),
                 Line(0.25f, 0.5f, 0.48f, 0.27f, w)};
    m["next"] = {Line(0.4f, 0.24f, 0.66f, 0.5f, w), Line(0.66f, 0.5f, 0.4f, 0.76f, w)};
    m["previous"] = {Line(0.6f, 0.24f, 0.34f, 0.5f, w), Line(0.34f, 0.5f, 0.6f, 0.76f, w)};
    m["play"] = {Poly({{0.34f, 0.24f}, {0.34f, 0.76f}, {0.78f, 0.5f}}, 0.05f)};
    m["pause"] = {Box(0.36f, 0.5f, 0.09f, 0.27f, 0.05f), Box(0.64f, 0.5f, 0.09f, 0.27f, 0.05f)};
    m["star"] = {Poly(StarPoints(0.5f, 0.48f, 0.42f, 0.19f), 0.025f)};
    m["camera"] = {Box(0.5f, 0.45f, 0.4f, 0.26f, 0.08f), Box(0.5f, 0.72f, 0.13f, 0.08f, 0.04f),
                   Circle(0.5f, 0.45f, 0.16f, true), Circle(0.5f, 0.45f, 0.09f), Circle(0.78f, 0.62f, 0.035f, true)};
    m["paint"] = {Line(0.82f, 0.82f, 0.52f, 0.52f, 0.06f), Box(0.47f, 0.47f, 0.08f, 0.08f, 0.03f),
                  Poly({{0.44f, 0.5f}, {0.5f, 0.44f}, {0.4f, 0.22f}, {0.16f, 0.16f}, {0.22f, 0.4f}}, 0.03f)};
    m["scan"] = {Line(0.16f, 0.34f, 0.16f, 0.16f, 0.05f), Line(0.16f, 0.16f, 0.34f, 0.16f, 0.05f),
                 Line(0.66f, 0.16f, 0.84f, 0.16f, 0.05f), Line(0.84f, 0.16f, 0.84f, 0.34f, 0.05f),
                 Line(0.84f, 0.66f, 0.84f, 0.84f, 0.05f), Line(0.84f, 0.84f, 0.66f, 0.84f, 0.05f),
                 Line(0.34f, 0.84f, 0.16f, 0.84f, 0.05f), Line(0.16f, 0.84f, 0.16f, 0.66f, 0.05f),
                 Box(0.39f, 0.61f, 0.08f, 0.08f, 0.02f), Box(0.61f, 0.39f, 0.08f, 0.08f, 0.02f),
                 Box(0.39f, 0.39f, 0.05f, 0.05f, 0.01f), Box(0.61f, 0.61f, 0.05f, 0.05f, 0.01f)};
    m["parents"] = {Circle(0.35f, 0.72f, 0.11f), Box(0.35f, 0.36f, 0.17f, 0.2f, 0.14f), Circle(0.68f, 0.64f, 0.09f),
                    Box(0.68f, 0.32f, 0.14f, 0.16f, 0.12f)};
    m["playroom"] = {Poly({{0.12f, 0.5f}, {0.5f, 0.86f}, {0.88f, 0.5f}}, 0.03f), Box(0.5f, 0.33f, 0.28f, 0.22f, 0.03f),
                     Box(0.5f, 0.24f, 0.08f, 0.13f, 0.03f, true), Box(0.34f, 0.38f, 0.06f, 0.06f, 0.01f, true)};
    m["home"] = {Poly({{0.12f, 0.5f}, {0.5f, 0.86f}, {0.88f, 0.5f}}, 0.03f), Box(0.5f, 0.33f, 0.28f, 0.22f, 0.03f),
                 Box(0.7f, 0.74f, 0.05f, 0.12f, 0.01f), Box(0.5f, 0.24f, 0.08f, 0.13f, 0.03f, true)};
    m["islands"] = {Box(0.5f, 0.2f, 0.4f, 0.08f, 0.08f), Line(0.48f, 0.26f, 0.56f, 0.62f, 0.04f),
                    Line(0.56f, 0.64f, 0.3f, 0.56f, 0.05f), Line(0.56f, 0.64f, 0.82f, 0.56f, 0.05f),
                    Line(0.56f, 0.64f, 0.4f, 0.84f, 0.05f), Line(0.56f, 0.64f, 0.74f, 0.82f, 0.05f),
                    Circle(0.2f, 0.78f, 0.08f)};
    m["avatar"] = {Circle(0.5f, 0.68f, 0.17f), Box(0.5f, 0.24f, 0.28f, 0.18f, 0.16f)};
    m["hand"] = {Box(0.58f, 0.68f, 0.24f, 0.18f, 0.1f), Line(0.4f, 0.6f, 0.4f, 0.1f, 0.075f),
                 Circle(0.56f, 0.5f, 0.075f), Circle(0.7f, 0.52f, 0.07f), Line(0.82f, 0.7f, 0.9f, 0.84f, 0.055f),
                 Line(0.47f, 0.62f, 0.47f, 0.5f, 0.012f, true), Line(0.63f, 0.62f, 0.63f, 0.52f, 0.012f, true)};
    m["check"] = {Line(0.24f, 0.52f, 0.42f, 0.32f, w), Line(0.42f, 0.32f, 0.78f, 0.72f, w)};
    m["mail"] = {Box(0.5f, 0.5f, 0.38f, 0.27f, 0.05f), Box(0.5f, 0.5f, 0.32f, 0.21f, 0.02f, true),
                 Line(0.2f, 0.7f, 0.5f, 0.46f, 0.04f), Line(0.5f, 0.46f, 0.8f, 0.7f, 0.04f)};
    // A child running to the right, lines of speed behind it.
    m["run"] = {Circle(0.64f, 0.8f, 0.09f), Line(0.6f, 0.67f, 0.5f, 0.45f, 0.065f),
                Line(0.58f, 0.62f, 0.72f, 0.52f, 0.045f), Line(0.72f, 0.52f, 0.82f, 0.62f, 0.045f),
                Line(0.58f, 0.62f, 0.42f, 0.6f, 0.045f), Line(0.42f, 0.6f, 0.34f, 0.7f, 0.045f),
                Line(0.5f, 0.45f, 0.64f, 0.32f, 0.05f), Line(0.64f, 0.32f, 0.7f, 0.14f, 0.05f),
                Line(0.5f, 0.45f, 0.36f, 0.34f, 0.05f), Line(0.36f, 0.34f, 0.2f, 0.3f, 0.05f),
                Line(0.08f, 0.6f, 0.24f, 0.6f, 0.03f), Line(0.12f, 0.48f, 0.28f, 0.48f, 0.03f)};
    // A child in the air, arms up, over the ground it left.
    m["jump"] = {Circle(0.5f, 0.82f, 0.09f), Line(0.5f, 0.7f, 0.5f, 0.48f, 0.065f),
                 Line(0.5f, 0.66f, 0.32f, 0.82f, 0.045f), Line(0.5f, 0.66f, 0.68f, 0.82f, 0.045f),
                 Line(0.5f, 0.48f, 0.36f, 0.4f, 0.05f), Line(0.36f, 0.4f, 0.4f, 0.26f, 0.05f),
                 Line(0.5f, 0.48f, 0.64f, 0.4f, 0.05f), Line(0.64f, 0.4f, 0.6f, 0.26f, 0.05f),
                 Line(0.18f, 0.1f, 0.82f, 0.1f, 0.04f)};
    m["lock"] = {Box(0.5f, 0.36f, 0.3f, 0.24f, 0.06f), Circle(0.5f, 0.62f, 0.2f), Circle(0.5f, 0.62f, 0.12f, true),
                 Box(0.5f, 0.36f, 0.3f, 0.24f, 0.06f), Circle(0.5f, 0.38f, 0.06f, true)};
    m["music"] = {Circle(0.34f, 0.26f, 0.12f), Circle(0.72f, 0.34f, 0.12f), Line(0.44f, 0.28f, 0.44f, 0.8f, 0.035f),
                  Line(0.82f, 0.36f, 0.82f, 0.86f, 0.035f), Poly({{0.41f, 0.84f}, {0.85f, 0.9f}, {0.85f, 0.76f}, {0.41f, 0.7f}})};
    m["video"] = {Box(0.5f, 0.5f, 0.4f, 0.3f, 0.1f), Poly({{0.42f, 0.36f}, {0.42f, 0.64f}, {0.64f, 0.5f}}, 0.02f, true)};
    m["book"] = {Poly({{0.1f, 0.26f}, {0.48f, 0.2f}, {0.48f, 0.8f}, {0.1f, 0.84f}}, 0.02f),
                 Poly({{0.52f, 0.2f}, {0.9f, 0.26f}, {0.9f, 0.84f}, {0.52f, 0.8f}}, 0.02f)};
    m["globe"] = {Circle(0.5f, 0.5f, 0.38f), Circle(0.5f, 0.5f, 0.32f, true), Line(0.5f, 0.14f, 0.5f, 0.86f, 0.03f),
                  Line(0.14f, 0.5f, 0.86f, 0.5f, 0.03f), Box(0.5f, 0.5f, 0.14f, 0.36f, 0.14f),
                  Box(0.5f, 0.5f, 0.09f, 0.32f, 0.09f, true), Line(0.5f, 0.14f, 0.5f, 0.86f, 0.03f)};
    m["info"] = {Circle(0.5f, 0.76f, 0.08f), Box(0.5f, 0.38f, 0.075f, 0.24f, 0.04f)};
    // A hook (a ring with its lower left quarter cut away), its stem and its dot.
    m["question"] = {Circle(0.5f, 0.64f, 0.21f), Circle(0.5f, 0.64f, 0.12f, true), Box(0.3f, 0.5f, 0.2f, 0.14f, 0, true),
                     Line(0.5f, 0.48f, 0.5f, 0.36f, 0.045f), Circle(0.5f, 0.19f, 0.065f)};
    return m;
  }();
  return shapes;
}

// ----- Backdrops -----

std::shared_ptr<engine::Sprite> Backdrop(Scenery scenery) {
  const bool evening = scenery == Scenery::Evening;
  const bool tall = scenery == Scenery::TallSky;
  const Color top = evening ? Color(0.98f, 0.72f, 0.56f) : palette::Sky;
  const Color bottom = evening ? Color(1.0f, 0.90f, 0.74f) : palette::Cream;
  const int w = tall ? 270 : 480, h = tall ? 480 : 270;
  const float k = static_cast<float>(h) / w;  // shapes are laid out in (x, y * k): round on any picture
  const float r = tall ? 1.6f : 1.0f;         // sizes as parts of the width
  const std::vector<Shape> sun = {Circle(0.8f, 0.86f * k, 0.07f * r)};
  const std::vector<Shape> clouds = {
      Circle(0.18f, 0.8f * k, 0.05f * r), Circle(0.18f + 0.05f * r, 0.8f * k + 0.02f * r, 0.06f * r),
      Circle(0.18f + 0.1f * r, 0.8f * k - 0.01f * r, 0.045f * r), Circle(0.55f, 0.92f * k, 0.035f * r),
      Circle(0.55f + 0.04f * r, 0.92f * k + 0.02f * r, 0.045f * r), Circle(0.55f + 0.08f * r, 0.92f * k, 0.03f * r)};
  const Box2 sunBox = BoxOf(sun), cloudsBox = BoxOf(clouds);
  const float du = 1.0f / static_cast<float>(w), dv = 1.0f / static_cast<float>(h), px = 1.0f / w;
  RowCover rows(w, du);
  // The hills' heights by column and the sky's colour by row, worked out once.
  const float wave = tall ? 0.5f : 1.0f;  // fewer waves across a narrow picture
  std::vector<float> hills1(static_cast<size_t>(w)), hills2(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
    hills1[static_cast<size_t>(x)] = (tall ? 0.14f : 0.22f) + 0.06f * k * std::sin(u * 6.2f * wave + 0.6f) / (tall ? k : 1.0f);
    hills2[static_cast<size_t>(x)] = (tall ? 0.08f : 0.12f) + 0.05f * std::sin(u * 9.0f * wave + 2.2f) / (tall ? k : 1.0f);
  }
  std::vector<Color> sky(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    sky[static_cast<size_t>(y)] = Color::Lerp(bottom, top, std::pow((static_cast<float>(y) + 0.5f) / static_cast<float>(h), 0.8f));
  // Each pixel's hills, by the column its centre falls in.
  std::vector<float> hill1(hills1.size()), hill2(hills2.size());
  for (int x = 0; x < w; ++x) {
    const auto column = static_cast<size_t>(std::clamp(static_cast<int>(rows.Xs()[static_cast<size_t>(x)] * static_cast<float>(w)), 0, w - 1));
    hill1[static_cast<size_t>(x)] = hills1[column], hill2[static_cast<size_t>(x)] = hills2[column];
  }
  const float highestHill =
      std::max(*std::max_element(hills1.begin(), hills1.end()), *std::max_element(hills2.begin(), hills2.end()));
  const Color grass1 = Shade(palette::Grass, 1.08f), grass2 = Shade(palette::Grass, 0.88f);
  const Color white(1, 1, 1);
  auto texture = Canvas(w, h, evening ? "Backdrop evening" : tall ? "Backdrop tall sky" : "Backdrop sky");
  const std::span<engine::Color32> pixels = texture->Pixels();
  const float height = static_cast<float>(h);
  // A pixel below a hill's top takes its grass, the last pixel below the top in part: those edge pixels
  // (a column's one or two of them) are mixed one by one, the rest of a row takes one of four colours.
  auto inPart = [&](float v, float hill) { return v < hill && (hill - v) * height < 1.0f; };
  std::vector<std::vector<int>> edges(static_cast<size_t>(h));
  for (int x = 0; x < w; ++x)
    for (const float hill : {hill1[static_cast<size_t>(x)], hill2[static_cast<size_t>(x)]}) {
      const int near = static_cast<int>(std::floor(hill * height));
      for (int y = std::max(0, near - 3); y < std::min(h, near + 3); ++y) {
        auto& row = edges[static_cast<size_t>(y)];
        if (inPart((static_cast<float>(y) + 0.5f) * dv, hill) && (row.empty() || row.back() != x)) row.push_back(x);
      }
    }
  Row out(w), whole(4);
  std::vector<float> hillCover(static_cast<size_t>(w));
  auto hillsOver = [&](Row& mixing, float v, int from, int to) {
    for (const auto& [tops, grass] : {std::pair{&hill1, grass1}, std::pair{&hill2, grass2}}) {
      const float* __restrict hill = tops->data();
      float* __restrict cover = hillCover.data();
      for (int x = from; x < to; ++x) cover[x] = v < hill[x] ? Clamp01((hill[x] - v) * height) : 0.0f;
      mixing.Towards(grass, cover, 1.0f, from, to);
    }
  };
  for (int y = 0; y < h; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) * dv, qy = v * k;
    Color row = sky[static_cast<size_t>(std::clamp(static_cast<int>(v * static_cast<float>(h)), 0, h - 1))];
    row.a = 1;
    const bool hills = v < highestHill;
    if (hills) {
      // The row's colour under neither hill, the first, the second and both, each covering it whole.
      static constexpr float kFirst[4] = {0, 1, 0, 1}, kSecond[4] = {0, 0, 1, 1};
      whole.Mix(0, 4, row);
      whole.Towards(grass1, kFirst, 1.0f, 0, 4);
      whole.Towards(grass2, kSecond, 1.0f, 0, 4);
      whole.Mixed(0, 4);
      const uint32_t none = whole.words[0], first = whole.words[1], second = whole.words[2], both = whole.words[3];
      const float* __restrict top1 = hill1.data();
      const float* __restrict top2 = hill2.data();
      uint32_t* __restrict words = out.words.data();
      for (int x = 0; x < w; ++x) {
        const bool in1 = v < top1[x], in2 = v < top2[x];
        words[x] = in1 ? (in2 ? both : first) : (in2 ? second : none);
      }
    } else {
      out.Fill(Word(Bytes(row)));
    }
    // The sun and the clouds reach a few columns of a few rows.
    const auto [sunFrom, sunTo] = rows.Reach(sunBox, qy, px);
    const auto [cloudsFrom, cloudsTo] = rows.Reach(cloudsBox, qy, px * 1.5f);
    int from = w, to = 0;
    if (sunFrom < sunTo) from = std::min(from, sunFrom), to = std::max(to, sunTo);
    if (cloudsFrom < cloudsTo) from = std::min(from, cloudsFrom), to = std::max(to, cloudsTo);
    if (from < to) {
      out.Mix(from, to, row);
      if (sunFrom < sunTo) out.Towards(palette::Sun, rows.Cover(sun, qy, px, sunFrom, sunTo), 0.9f, sunFrom, sunTo);
      if (cloudsFrom < cloudsTo)
        out.Towards(white, rows.Cover(clouds, qy, px * 1.5f, cloudsFrom, cloudsTo), 0.85f, cloudsFrom, cloudsTo);
      if (hills) hillsOver(out, v, from, to);
      out.Mixed(from, to);
    }
    for (const int x : edges[static_cast<size_t>(y)]) {
      if (x >= from && x < to) continue;
      out.Mix(x, x + 1, row);
      hillsOver(out, v, x, x + 1);
      out.Mixed(x, x + 1);
    }
    out.CopyTo(pixels.data() + static_cast<size_t>(y) * w);
  }
  texture->Apply(false);
  return engine::Sprite::Create(texture);
}

}  // namespace

// ----- Shapes and icons -----

std::shared_ptr<engine::Sprite> RoundedSprite() {
  static const std::shared_ptr<engine::Sprite> sprite = [] {
    const int size = 64;
    const float r = 30.0f / size;
    auto s = engine::Sprite::Create(PaintMask(size, {Box(0.5f, 0.5f, 0.5f, 0.5f, r)}, "Rounded"));
    s->name = "Rounded";
    s->border = {31, 31, 31, 31};
    return s;
  }();
  return sprite;
}

std::shared_ptr<engine::Sprite> DiscSprite() {
  static const std::shared_ptr<engine::Sprite> sprite = PaintIcon("disc", {Circle(0.5f, 0.5f, 0.49f)});
  return sprite;
}

bool HasIcon(std::string_view name) { return IconShapes().count(name) > 0; }

const std::vector<std::string>& IconNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [name, shapes] : IconShapes()) n.push_back(name);
    return n;
  }();
  return names;
}

std::shared_ptr<engine::Sprite> Icon(std::string_view name) {
  const auto& shapes = IconShapes();
  auto found = shapes.find(name);
  if (found == shapes.end()) {
    engine::Log::Warning("[Theme] No icon named \"" + std::string(name) + "\"; showing a star");
    return Icon("star");
  }
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto sprite = PaintIcon(found->first, found->second);
  cache.emplace(found->first, sprite);
  return sprite;
}

// ----- Backdrops and curtain -----

std::shared_ptr<engine::Sprite> BackgroundSprite(Scenery scenery) {
  // Each painted once, when first asked for.
  switch (scenery) {
    case Scenery::Evening: {
      static const std::shared_ptr<engine::Sprite> evening = Backdrop(Scenery::Evening);
      return evening;
    }
    case Scenery::TallSky: {
      static const std::shared_ptr<engine::Sprite> tall = Backdrop(Scenery::TallSky);
      return tall;
    }
    default: {
      static const std::shared_ptr<engine::Sprite> sky = Backdrop(Scenery::Sky);
      return sky;
    }
  }
}

std::shared_ptr<engine::Sprite> CurtainSprite() {
  static const std::shared_ptr<engine::Sprite> sprite = [] {
    std::vector<Shape> stars;
    const Vector2 places[] = {{0.12f, 0.8f}, {0.3f, 0.6f}, {0.52f, 0.86f}, {0.7f, 0.55f}, {0.88f, 0.78f},
                              {0.2f, 0.3f}, {0.45f, 0.2f}, {0.66f, 0.32f}, {0.85f, 0.18f}, {0.5f, 0.5f}};
    float size = 0.025f;
    for (const Vector2& p : places) {
      stars.push_back(Poly(StarPoints(p.x, p.y, size, size * 0.45f), 0.002f));
      size = size > 0.04f ? 0.025f : size + 0.006f;
    }
    const int w = 480, h = 270;
    const Box2 starsBox = BoxOf(stars);
    const float du = 1.0f / static_cast<float>(w), dv = 1.0f / static_cast<float>(h), pixel = 1.0f / w;
    auto texture = Canvas(w, h, "Curtain");
    const std::span<engine::Color32> pixels = texture->Pixels();
    RowCover rows(w, du);
    Row out(w);
    for (int y = 0; y < h; ++y) {
      const float v = (static_cast<float>(y) + 0.5f) * dv;
      Color row = Color::Lerp(Shade(palette::Curtain, 0.8f), palette::Curtain, v);
      row.a = 1;
      out.Fill(Word(Bytes(row)));
      // The field's height runs over the stars' square.
      const float qy = 0.5f + (v - 0.5f) * h / w;
      if (const auto [from, to] = rows.Reach(starsBox, qy, pixel); from < to) {
        out.Mix(from, to, row);
        out.Towards(palette::Sun, rows.Cover(stars, qy, pixel, from, to), 1.0f, from, to);
        out.Mixed(from, to);
      }
      out.CopyTo(pixels.data() + static_cast<size_t>(y) * w);
    }
    texture->Apply(false);
    return engine::Sprite::Create(texture);
  }();
  return sprite;
}

}  // namespace vta::theme
