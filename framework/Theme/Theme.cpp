#include "framework/Theme/Theme.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"

namespace vta::theme {
namespace {

using engine::Color;
using engine::Vector2;

// ----- A small signed-distance painter: shapes in a unit square (y up), white with anti-aliased edges. ----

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

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

float Distance(const Shape& s, Vector2 p) {
  switch (s.kind) {
    case Shape::Kind::Circle:
      return Length({p.x - s.a.x, p.y - s.a.y}) - s.r;
    case Shape::Kind::Capsule: {
      Vector2 pa{p.x - s.a.x, p.y - s.a.y}, ba{s.b.x - s.a.x, s.b.y - s.a.y};
      const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f), 0.0f, 1.0f);
      return Length({pa.x - ba.x * h, pa.y - ba.y * h}) - s.r;
    }
    case Shape::Kind::Box: {
      Vector2 q{std::abs(p.x - s.a.x) - s.b.x + s.r, std::abs(p.y - s.a.y) - s.b.y + s.r};
      return Length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - s.r;
    }
    case Shape::Kind::Polygon: {
      const auto& v = s.points;
      float d = Dot({p.x - v[0].x, p.y - v[0].y}, {p.x - v[0].x, p.y - v[0].y});
      float sign = 1;
      for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vector2 e{v[j].x - v[i].x, v[j].y - v[i].y}, w{p.x - v[i].x, p.y - v[i].y};
        const float h = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-9f), 0.0f, 1.0f);
        Vector2 b{w.x - e.x * h, w.y - e.y * h};
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
      }
      return sign * std::sqrt(d) - s.r;
    }
  }
  return 1;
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

// The box a whole shape list lies in.
struct Box2 {
  Vector2 lo, hi;
  bool Near(Vector2 p, float margin) const {
    return p.x >= lo.x - margin && p.x <= hi.x + margin && p.y >= lo.y - margin && p.y <= hi.y + margin;
  }
};
Box2 BoxOf(const std::vector<Shape>& shapes) {
  Box2 box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (const Shape& s : shapes)
    if (!s.cut)
      box.lo = {std::min(box.lo.x, s.lo.x), std::min(box.lo.y, s.lo.y)},
      box.hi = {std::max(box.hi.x, s.hi.x), std::max(box.hi.y, s.hi.y)};
  return box;
}

// Coverage of a shape list at a point: each shape adds or cuts in turn.
float Coverage(const std::vector<Shape>& shapes, Vector2 p, float pixel) {
  float coverage = 0;
  for (const Shape& s : shapes) {
    // A pixel more than half a pixel outside the shape's box gets nothing of it (a margin of a whole one).
    if (p.x < s.lo.x - pixel || p.x > s.hi.x + pixel || p.y < s.lo.y - pixel || p.y > s.hi.y + pixel) continue;
    const float c = std::clamp(0.5f - Distance(s, p) / pixel, 0.0f, 1.0f);
    coverage = s.cut ? std::min(coverage, 1 - c) : std::max(coverage, c);
  }
  return coverage;
}
// The same, for a list whose box is known: nothing outside it (cuts only take away).
float Coverage(const std::vector<Shape>& shapes, const Box2& box, Vector2 p, float pixel) {
  return box.Near(p, pixel) ? Coverage(shapes, p, pixel) : 0.0f;
}

// A texture for a picture painted here: smooth when scaled, clamped at its edges.
std::shared_ptr<engine::Texture2D> Canvas(int width, int height, const std::string& name) {
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  texture->name = name;
  texture->filterMode = engine::FilterMode::Bilinear;
  texture->wrapMode = engine::TextureWrapMode::Clamp;
  return texture;
}

uint8_t Byte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }
engine::Color32 Bytes(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// A picture painted pixel by pixel: `pixel` gives the colour at a point of the unit square (the pixel's
// centre). Written straight into the texture's pixels.
template <class PixelAt>
std::shared_ptr<engine::Texture2D> Paint(int width, int height, const PixelAt& pixel, const std::string& name) {
  auto texture = Canvas(width, height, name);
  const std::span<engine::Color32> pixels = texture->Pixels();
  const float du = 1.0f / static_cast<float>(width), dv = 1.0f / static_cast<float>(height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<size_t>(y) * width + x] =
          Bytes(pixel(Vector2{(static_cast<float>(x) + 0.5f) * du, (static_cast<float>(y) + 0.5f) * dv}));
    }
  texture->Apply(false);
  return texture;
}

constexpr int kIconPixels = 128;

std::shared_ptr<engine::Sprite> PaintIcon(const std::string& name, const std::vector<Shape>& shapes) {
  // White, its shapes in the alpha; only the pixels near the shapes' box are worked out.
  const float pixel = 1.0f / kIconPixels;
  const Box2 box = BoxOf(shapes);
  auto texture = Canvas(kIconPixels, kIconPixels, "Icon " + name);
  texture->Fill(engine::Color32(255, 255, 255, 0));
  const std::span<engine::Color32> pixels = texture->Pixels();
  auto first = [&](float at) { return std::clamp(static_cast<int>(std::floor((at - pixel) * kIconPixels)), 0, kIconPixels); };
  auto last = [&](float at) { return std::clamp(static_cast<int>(std::ceil((at + pixel) * kIconPixels)), 0, kIconPixels); };
  for (int y = first(box.lo.y); y < last(box.hi.y); ++y)
    for (int x = first(box.lo.x); x < last(box.hi.x); ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel};
      pixels[static_cast<size_t>(y) * kIconPixels + x].a = Byte(Coverage(shapes, p, pixel));
    }
  texture->Apply(false);
  auto sprite = engine::Sprite::Create(texture);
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

engine::RectTransform& Rect(engine::SceneObject& object) { return static_cast<engine::RectTransform&>(object.GetTransform()); }

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(const Color& c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }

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
  const float px = 1.0f / w;
  // A pixel's colour from the sky's colour of its row and how much of it the sun and the clouds cover.
  auto colourAt = [&](Vector2 p, size_t column, Color c, float sunCover, float cloudCover) {
    c = Color::Lerp(c, palette::Sun, sunCover * 0.9f);
    c = Color::Lerp(c, Color(1, 1, 1), cloudCover * 0.85f);
    const float hill1 = hills1[column], hill2 = hills2[column];
    if (p.y < hill1) c = Color::Lerp(c, Shade(palette::Grass, 1.08f), std::clamp((hill1 - p.y) * h, 0.0f, 1.0f));
    if (p.y < hill2) c = Color::Lerp(c, Shade(palette::Grass, 0.88f), std::clamp((hill2 - p.y) * h, 0.0f, 1.0f));
    c.a = 1;
    return c;
  };
  // Most pixels take one of a few colours of their row: the sky's, or a hill's (or both hills') where the
  // hill covers them whole and neither the sun nor a cloud does. Those are worked out once a row.
  auto texture = Canvas(w, h, evening ? "Backdrop evening" : tall ? "Backdrop tall sky" : "Backdrop sky");
  const std::span<engine::Color32> pixels = texture->Pixels();
  const float du = 1.0f / static_cast<float>(w), dv = 1.0f / static_cast<float>(h);
  const float highestHill =
      std::max(*std::max_element(hills1.begin(), hills1.end()), *std::max_element(hills2.begin(), hills2.end()));
  for (int y = 0; y < h; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) * dv;
    const Color row = sky[static_cast<size_t>(std::clamp(static_cast<int>(v * static_cast<float>(h)), 0, h - 1))];
    engine::Color32 whole[4];  // by the hills that cover a pixel whole: none, the first, the second, both
    bool made[4] = {};
    const float qy = v * k;
    // The columns a box (and a pixel more each side) reaches in this row; none when the row misses it.
    auto columns = [&](const Box2& box, float margin, int& from, int& to) {
      from = to = 0;
      if (qy < box.lo.y - margin || qy > box.hi.y + margin) return;
      from = std::max(0, static_cast<int>(std::floor((box.lo.x - margin) * static_cast<float>(w))) - 1);
      to = std::min(w, static_cast<int>(std::ceil((box.hi.x + margin) * static_cast<float>(w))) + 2);
    };
    int sunFrom, sunTo, cloudsFrom, cloudsTo;
    columns(sunBox, px, sunFrom, sunTo);
    columns(cloudsBox, px * 1.5f, cloudsFrom, cloudsTo);
    engine::Color32* out = pixels.data() + static_cast<size_t>(y) * w;
    if (sunFrom == sunTo && cloudsFrom == cloudsTo && v >= highestHill) {
      std::fill(out, out + w, Bytes(colourAt({0.5f * du, v}, 0, row, 0, 0)));
      continue;
    }
    for (int x = 0; x < w; ++x) {
      const Vector2 p{(static_cast<float>(x) + 0.5f) * du, v}, q{p.x, qy};
      const auto column = static_cast<size_t>(std::clamp(static_cast<int>(p.x * static_cast<float>(w)), 0, w - 1));
      const float sunCover = x >= sunFrom && x < sunTo ? Coverage(sun, sunBox, q, px) : 0.0f;
      const float cloudCover = x >= cloudsFrom && x < cloudsTo ? Coverage(clouds, cloudsBox, q, px * 1.5f) : 0.0f;
      const float hill1 = hills1[column], hill2 = hills2[column];
      const bool in1 = v < hill1, in2 = v < hill2;
      const bool edge = (in1 && (hill1 - v) * h < 1.0f) || (in2 && (hill2 - v) * h < 1.0f);
      if (sunCover == 0 && cloudCover == 0 && !edge) {
        const int kind = (in1 ? 1 : 0) + (in2 ? 2 : 0);
        if (!made[kind]) whole[kind] = Bytes(colourAt(p, column, row, 0, 0)), made[kind] = true;
        out[x] = whole[kind];
      } else {
        out[x] = Bytes(colourAt(p, column, row, sunCover, cloudCover));
      }
    }
  }
  texture->Apply(false);
  return engine::Sprite::Create(texture);
}

}  // namespace

float Contrast(const engine::Color& a, const engine::Color& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// ----- Shapes and icons -----

std::shared_ptr<engine::Sprite> RoundedSprite() {
  static const std::shared_ptr<engine::Sprite> sprite = [] {
    const int size = 64;
    const float r = 30.0f / size;
    const std::vector<Shape> shapes = {Box(0.5f, 0.5f, 0.5f, 0.5f, r)};
    auto texture = Paint(size, size, [&](Vector2 p) { return Color(1, 1, 1, Coverage(shapes, p, 1.0f / size)); },
                         "Rounded");
    auto s = engine::Sprite::Create(texture);
    s->name = "Rounded";
    s->border = {31, 31, 31, 31};
    return s;
  }();
  return sprite;
}

void Rounded(engine::Image& image, float radius) {
  image.sprite = RoundedSprite();
  image.type = engine::Image::Type::Sliced;
  image.pixelsPerUnitMultiplier = 31.0f / std::max(radius, 1.0f);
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

engine::Image* IconImage(const std::string& objectName, engine::Transform& parent, std::string_view icon, float size,
                         engine::Vector2 position, engine::Color color) {
  auto* image = engine::DefaultControls::CreateImage(objectName, &parent, {size, size}, position);
  image->sprite = Icon(icon);
  image->preserveAspect = true;
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// ----- Text -----

void Style(engine::Text& text, int fontSize, engine::Color color) {
  text.font = kFont;
  text.fontSize = fontSize;
  text.color = color;
  text.resizeTextForBestFit = true;
  text.resizeTextMaxSize = fontSize;
  text.resizeTextMinSize = std::max(12, fontSize * 6 / 10);
}

engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text, int fontSize,
                    engine::Vector2 size, engine::Vector2 position, engine::Color color) {
  auto* label = engine::DefaultControls::CreateText(name, &parent, text, size);
  Rect(label->Object()).SetAnchoredPosition(position);
  Style(*label, fontSize, color);
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

// ----- Buttons -----

engine::Color Fill(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary: return palette::Ocean;
    case ButtonStyle::Go: return palette::Leaf;
    case ButtonStyle::Close: return palette::Coral;
    case ButtonStyle::Parents: return palette::Berry;
    case ButtonStyle::Accent: return palette::Plum;
    case ButtonStyle::Sun: return palette::Sun;
    case ButtonStyle::Card: return palette::Card;
  }
  return palette::Ocean;
}

engine::Color OnColor(ButtonStyle style) {
  return style == ButtonStyle::Sun || style == ButtonStyle::Card ? palette::Ink : palette::OnFill;
}

engine::SceneObject& ThemedButton::Object() const { return button->Object(); }

namespace {

// The face over the button's darker lip: what the child sees pressed down when tapped.
engine::Image* Face(engine::Image& root, ButtonStyle style) {
  root.color = Shade(Fill(style), 0.72f);
  Rounded(root);
  engine::SceneObject* faceObject = engine::DefaultControls::CreateUIObject("Face", &root.GetTransform());
  auto& rt = Rect(*faceObject);
  rt.Stretch();
  rt.SetOffsetMin({0, 8});
  auto* face = faceObject->AddComponent<engine::Image>();
  face->color = Fill(style);
  face->raycastTarget = false;
  Rounded(*face);
  return face;
}

void PlaceContent(engine::Image& face, engine::Image* icon, engine::Text* label, Vector2 size, ButtonLayout layout) {
  const float h = size.y - 8, w = size.x;
  if (icon && !label) {
    const float s = std::min(w, h) * 0.6f;
    Rect(icon->Object()).SetSizeDelta({s, s});
    Rect(icon->Object()).SetAnchoredPosition({0, 0});
    return;
  }
  if (label && !icon) {
    auto& rt = Rect(label->Object());
    rt.Stretch();
    rt.SetOffsetMin({18, 6});
    rt.SetOffsetMax({-18, -6});
    return;
  }
  if (!label || !icon) return;
  (void)face;
  auto& lt = Rect(label->Object());
  if (layout == ButtonLayout::Row) {
    const float s = std::min(h * 0.62f, w * 0.3f);
    Rect(icon->Object()).SetAnchoredPosition({-w / 2 + 22 + s / 2, 0});
    Rect(icon->Object()).SetSizeDelta({s, s});
    lt.Stretch();
    lt.SetOffsetMin({30 + s, 6});
    lt.SetOffsetMax({-16, -6});
  } else {
    const float s = std::min(h * 0.5f, w * 0.6f);
    Rect(icon->Object()).SetAnchoredPosition({0, h / 2 - 14 - s / 2});
    Rect(icon->Object()).SetSizeDelta({s, s});
    lt.Stretch();
    lt.SetOffsetMin({10, 6});
    lt.SetOffsetMax({-10, -(s + 20)});
  }
}

}  // namespace

ThemedButton MakeButton(const std::string& name, engine::Transform& parent, const ButtonSpec& look) {
  const Vector2 size = AtLeastTarget(look.size);
  ThemedButton result;
  result.background = engine::DefaultControls::CreateImage(name, &parent, size, look.position);
  engine::SceneObject& object = result.background->Object();
  engine::Image* face = Face(*result.background, look.style);
  result.button = object.AddComponent<engine::Button>();
  result.button->targetGraphic = face;
  if (!look.icon.empty())
    result.icon = IconImage("Icon", face->GetTransform(), look.icon, 64, {}, OnColor(look.style));
  if (!look.label.empty() || look.icon.empty()) {
    result.label = Label("Text", face->GetTransform(), look.label, look.fontSize, size, {}, OnColor(look.style));
  }
  PlaceContent(*face, result.icon, result.label, size, look.layout);
  return result;
}

void StyleButton(engine::Button& button, ButtonStyle style, std::string_view icon) {
  auto* image = button.Object().GetComponent<engine::Image>();
  if (!image) return;
  auto* label = button.Object().GetComponentInChildren<engine::Text>(true);
  auto& rt = Rect(button.Object());
  const Vector2 size = AtLeastTarget(rt.SizeDelta());
  rt.SetSizeDelta(size);
  engine::Image* face = Face(*image, style);
  button.targetGraphic = face;
  engine::Image* iconImage = icon.empty() ? nullptr : IconImage("Icon", face->GetTransform(), icon, 64, {}, OnColor(style));
  if (label) {
    label->GetTransform().SetParent(&face->GetTransform(), false);
    Style(*label, std::min(label->fontSize > 14 ? label->fontSize : type::Button, type::Button), OnColor(style));
    label->alignment = engine::TextAnchor::MiddleCenter;
    if (label->text.empty() && iconImage) label = nullptr;
  }
  PlaceContent(*face, iconImage, label, size, size.y > size.x * 0.9f ? ButtonLayout::Stack : ButtonLayout::Row);
}

// ----- Panels, dialogs, backgrounds, curtain -----

engine::Image* Panel(const std::string& name, engine::Transform& parent, engine::Vector2 size, engine::Vector2 position,
                     engine::Color color) {
  auto* shadow = engine::DefaultControls::CreateImage(name, &parent, size, position);
  shadow->color = Color(palette::Ink.r, palette::Ink.g, palette::Ink.b, 0.18f);
  Rounded(*shadow, kCorner + 4);
  engine::SceneObject* cardObject = engine::DefaultControls::CreateUIObject("Card", &shadow->GetTransform());
  auto& rt = Rect(*cardObject);
  rt.Stretch();
  rt.SetOffsetMin({0, 10});
  auto* card = cardObject->AddComponent<engine::Image>();
  card->color = color;
  card->raycastTarget = false;
  Rounded(*card, kCorner);
  (void)card;
  return shadow;
}

engine::RectTransform* ScanFrame(const std::string& name, engine::Transform& parent, float side,
                                 engine::Vector2 position) {
  engine::RectTransform* frame = engine::DefaultControls::CreateRect(name, &parent, {side, side}, position);
  const float half = side / 2, arm = side * 13 / 60, thick = 18;
  for (int corner = 0; corner < 4; ++corner) {
    const float sx = corner % 2 ? 1.0f : -1.0f, sy = corner < 2 ? 1.0f : -1.0f;
    const std::string part = "Corner" + std::to_string(corner);
    for (bool across : {true, false}) {
      const engine::Vector2 size = across ? engine::Vector2{arm, thick} : engine::Vector2{thick, arm};
      const engine::Vector2 at{sx * (half - size.x / 2), sy * (half - size.y / 2)};
      engine::Image* bar = engine::DefaultControls::CreateImage(part + (across ? "Across" : "Down"), &frame->GetTransform(), size, at);
      Rounded(*bar, thick / 2);
      bar->color = palette::Sun;
      bar->raycastTarget = false;
    }
  }
  return frame;
}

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

namespace {

// The part of a backdrop that covers a screen of `aspect` (width / height) without stretching it: the
// whole picture's height and as much of its width as the screen's shape takes, around its middle.
std::shared_ptr<engine::Sprite> Cover(const std::shared_ptr<engine::Sprite>& picture, float aspect) {
  const auto& texture = picture->GetTexture();
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  const float width = std::round(std::min(w, h * aspect));
  if (width >= w - 1) return picture;
  static std::mutex mutex;
  static std::map<std::pair<const engine::Texture2D*, int>, std::shared_ptr<engine::Sprite>> cache;
  std::lock_guard lock(mutex);
  auto& sprite = cache[{texture.get(), static_cast<int>(width)}];
  if (!sprite) sprite = engine::Sprite::Create(texture, engine::Rect((w - width) / 2, 0, width, h));
  return sprite;
}

}  // namespace

engine::Image* Background(engine::Transform& parent, Scenery scenery) {
  engine::SceneObject* object = engine::DefaultControls::CreateUIObject("Background", &parent);
  Rect(*object).Stretch();
  object->GetTransform().SetAsFirstSibling();
  auto* image = object->AddComponent<engine::Image>();
  const float width = static_cast<float>(engine::Screen::Width()), height = static_cast<float>(engine::Screen::Height());
  const float aspect = height > 0 ? width / height : 16.0f / 9.0f;
  if (scenery == Scenery::Sky && aspect < 1) scenery = Scenery::TallSky;
  image->sprite = Cover(BackgroundSprite(scenery), aspect);
  image->raycastTarget = false;
  return image;
}

ThemedDialog Dialog(const std::string& name, engine::Transform& parent, engine::Vector2 size, engine::Color scrim) {
  ThemedDialog dialog;
  engine::SceneObject* scrimObject = engine::DefaultControls::CreateUIObject(name, &parent);
  Rect(*scrimObject).Stretch();
  dialog.scrim = scrimObject->AddComponent<engine::Image>();
  dialog.scrim->color = scrim;
  engine::Image* panel = Panel("Panel", scrimObject->GetTransform(), size);
  dialog.card = panel->Object().GetTransform().Find("Card")->Object().GetComponent<engine::Image>();
  dialog.content = &dialog.card->GetTransform();
  return dialog;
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
    auto texture = Paint(w, h, [&](Vector2 p) {
      Color c = Color::Lerp(Shade(palette::Curtain, 0.8f), palette::Curtain, p.y);
      const Vector2 q{p.x, 0.5f + (p.y - 0.5f) * h / w};
      c = Color::Lerp(c, palette::Sun, Coverage(stars, starsBox, q, 1.0f / w));
      c.a = 1;
      return c;
    }, "Curtain");
    return engine::Sprite::Create(texture);
  }();
  return sprite;
}

void StyleCurtain(engine::Image& image) {
  image.sprite = CurtainSprite();
  image.type = engine::Image::Type::Simple;
  image.color = Color(1, 1, 1, 1);
}

// ----- Figures -----

namespace {

engine::SceneObject* Part(const std::string& name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                          Color color, engine::Vector3 position, engine::Vector3 scale = {1, 1, 1}) {
  engine::SceneObject* object = engine::SceneObject::Create(name, &parent);
  object->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Solid(color));
  object->GetTransform().SetLocalPosition(position);
  object->GetTransform().SetLocalScale(scale);
  return object;
}

}  // namespace

engine::SceneObject* Figure(const std::string& name, engine::Transform* parent, const FigureSpec& look) {
  engine::SceneObject* root = engine::SceneObject::Create(name, parent);
  engine::Transform& t = root->GetTransform();
  const float h = look.height;
  auto sphere = engine::Mesh::Sphere(0.5f, 24, 12);
  const Color eye{0.1f, 0.08f, 0.12f};
  switch (look.kind) {
    case FigureSpec::Kind::Child:
      Part("Body", t, sphere, look.body, {0, h * 0.3f, 0}, {h * 0.42f, h * 0.55f, h * 0.36f});
      Part("Head", t, sphere, look.skin, {0, h * 0.74f, 0}, {h * 0.4f, h * 0.4f, h * 0.4f});
      Part("Hat", t, sphere, look.accent, {0, h * 0.88f, 0}, {h * 0.42f, h * 0.16f, h * 0.42f});
      Part("EyeLeft", t, sphere, eye, {-h * 0.07f, h * 0.76f, -h * 0.18f}, {h * 0.06f, h * 0.08f, h * 0.04f});
      Part("EyeRight", t, sphere, eye, {h * 0.07f, h * 0.76f, -h * 0.18f}, {h * 0.06f, h * 0.08f, h * 0.04f});
      Part("FootLeft", t, sphere, Shade(look.body, 0.6f), {-h * 0.1f, h * 0.03f, -h * 0.04f}, {h * 0.14f, h * 0.07f, h * 0.2f});
      Part("FootRight", t, sphere, Shade(look.body, 0.6f), {h * 0.1f, h * 0.03f, -h * 0.04f}, {h * 0.14f, h * 0.07f, h * 0.2f});
      break;
    case FigureSpec::Kind::Bear:
      Part("Body", t, sphere, look.body, {0, h * 0.3f, 0}, {h * 0.5f, h * 0.58f, h * 0.45f});
      Part("Head", t, sphere, look.body, {0, h * 0.74f, 0}, {h * 0.42f, h * 0.38f, h * 0.38f});
      Part("EarLeft", t, sphere, look.accent, {-h * 0.16f, h * 0.92f, 0}, {h * 0.14f, h * 0.14f, h * 0.08f});
      Part("EarRight", t, sphere, look.accent, {h * 0.16f, h * 0.92f, 0}, {h * 0.14f, h * 0.14f, h * 0.08f});
      Part("Snout", t, sphere, look.skin, {0, h * 0.7f, -h * 0.17f}, {h * 0.16f, h * 0.12f, h * 0.1f});
      Part("EyeLeft", t, sphere, eye, {-h * 0.08f, h * 0.8f, -h * 0.17f}, {h * 0.05f, h * 0.06f, h * 0.04f});
      Part("EyeRight", t, sphere, eye, {h * 0.08f, h * 0.8f, -h * 0.17f}, {h * 0.05f, h * 0.06f, h * 0.04f});
      break;
    case FigureSpec::Kind::Bird:
      Part("Body", t, sphere, look.body, {0, h * 0.4f, 0}, {h * 0.6f, h * 0.6f, h * 0.55f});
      Part("Head", t, sphere, look.body, {0, h * 0.8f, -h * 0.05f}, {h * 0.36f, h * 0.36f, h * 0.36f});
      Part("Beak", t, engine::Mesh::Cube(), look.accent, {0, h * 0.78f, -h * 0.22f}, {h * 0.08f, h * 0.06f, h * 0.14f});
      // Out of the head, which stands forward of the body.
      Part("EyeLeft", t, sphere, eye, {-h * 0.08f, h * 0.86f, -h * 0.19f}, {h * 0.05f, h * 0.06f, h * 0.04f});
      Part("EyeRight", t, sphere, eye, {h * 0.08f, h * 0.86f, -h * 0.19f}, {h * 0.05f, h * 0.06f, h * 0.04f});
      Part("Wing", t, sphere, Shade(look.body, 0.8f), {h * 0.3f, h * 0.42f, 0}, {h * 0.12f, h * 0.36f, h * 0.4f});
      break;
  }
  return root;
}

std::shared_ptr<engine::AudioClip> Chime(const std::string& name, std::initializer_list<float> notes, float noteSeconds) {
  constexpr int kRate = 22050;
  const int perNote = std::max(1, static_cast<int>(noteSeconds * kRate));
  std::vector<float> samples;
  samples.reserve(static_cast<size_t>(perNote) * notes.size());
  for (float frequency : notes)
    for (int i = 0; i < perNote; ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(perNote);
      samples.push_back(0.3f * fade * std::sin(2 * engine::Mathf::PI * frequency * t));
    }
  auto clip = engine::AudioClip::Create(name, static_cast<int>(samples.size()), 1, kRate);
  clip->SetData(samples, 0);
  return clip;
}

}  // namespace vta::theme
