#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/render/GLDevice.h"

namespace engine {
namespace {

class NullDevice final : public RenderDevice {
 public:
  explicit NullDevice(std::string reason) : m_reason(std::move(reason)) {}
  bool IsReal() const override { return false; }
  std::string Description() const override { return m_reason; }
  void Clear(RenderTexture* target, bool, bool clearColor, Color color, Rect) override {
    if (target && clearColor) {
      auto px = target->Pixels();
      std::fill(px.begin(), px.end(), Color32(color));
    }
  }
  void Draw(RenderTexture*, const DrawCall&) override {}
  void Download(const RenderTexture& texture) override { texture.MarkFetched(); }
  std::vector<Color32> ReadScreen(int& width, int& height) override {
    width = height = 0;
    return {};
  }

 private:
  std::string m_reason;
};

// Made once and kept to the end of the process: the textures of every engine free their device objects
// into it, and the headless context stays current on the main thread.
RenderDevice*& Current() {
  static RenderDevice* device = nullptr;
  return device;
}

std::mutex& Lock() {
  static std::mutex m;
  return m;
}

}  // namespace

std::optional<ClipBox> ClipRectangle(std::span<const RenderVertex> vertices, std::span<const uint32_t> indices,
                                     const ClipMatrix& matrix) {
  if (vertices.size() != 4 || indices.size() != 6) return std::nullopt;
  float x[4], y[4];
  const float* m = matrix.m;
  for (size_t i = 0; i < 4; ++i) {
    const Vector3& p = vertices[i].position;
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (!(w > 0)) return std::nullopt;
    const float z = (m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]) / w;
    if (!(z >= -1 && z <= 1)) return std::nullopt;
    x[i] = (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / w;
    y[i] = (m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / w;
  }
  const ClipBox box{*std::min_element(x, x + 4), *std::min_element(y, y + 4), *std::max_element(x, x + 4),
                    *std::max_element(y, y + 4)};
  int corners = 0;  // one vertex at each corner of the rectangle
  for (int i = 0; i < 4; ++i) {
    if ((x[i] != box.left && x[i] != box.right) || (y[i] != box.bottom && y[i] != box.top)) return std::nullopt;
    corners |= 1 << ((x[i] == box.right ? 1 : 0) + (y[i] == box.top ? 2 : 0));
  }
  if (corners != 15) return std::nullopt;
  // Two triangles of three corners each, leaving out opposite corners: they share a diagonal.
  int left[2] = {0, 0};
  for (size_t t = 0; t < 2; ++t) {
    int used = 0;
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t i = indices[t * 3 + k];
      if (i > 3) return std::nullopt;
      used |= 1 << i;
    }
    if (__builtin_popcount(static_cast<unsigned>(used)) != 3) return std::nullopt;
    left[t] = __builtin_ctz(static_cast<unsigned>(~used & 15));
  }
  if (x[left[0]] == x[left[1]] || y[left[0]] == y[left[1]]) return std::nullopt;
  return box;
}

std::optional<Rect> PixelRectangle(std::span<const RenderVertex> vertices, std::span<const uint32_t> indices,
                                   const ClipMatrix& matrix, Rect viewport, int width, int height) {
  const std::optional<ClipBox> box = ClipRectangle(vertices, indices, matrix);
  if (!box) return std::nullopt;
  // The viewport in whole pixels, as the device sets it.
  if (viewport.width <= 0 || viewport.height <= 0) viewport = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
  const double vx = std::lround(viewport.x), vy = std::lround(viewport.y);
  const double vw = std::lround(viewport.width), vh = std::lround(viewport.height);
  // A pixel's centre lies half a pixel in; the rasteriser snaps vertices to a fine grid (a 256th of a
  // pixel here), so an edge is trusted only well clear of the centres.
  constexpr double kClear = 1.0 / 64;
  bool clear = true;
  auto first = [&clear](double edge, double lo, double hi) {  // the first pixel whose centre is at or past `edge`
    edge = std::clamp(edge, lo, hi);
    const double c = edge - 0.5;
    if (edge > lo && edge < hi && std::abs(c - std::round(c)) < kClear) clear = false;
    return std::ceil(c);
  };
  // Clipping to the viewport keeps what lies inside it; the viewport's own edges are whole pixels.
  const double x0 = first(vx + (box->left + 1.0) * 0.5 * vw, vx, vx + vw);
  const double x1 = first(vx + (box->right + 1.0) * 0.5 * vw, vx, vx + vw);
  const double y0 = first(vy + (box->bottom + 1.0) * 0.5 * vh, vy, vy + vh);
  const double y1 = first(vy + (box->top + 1.0) * 0.5 * vh, vy, vy + vh);
  if (!clear) return std::nullopt;
  return Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(std::max(0.0, x1 - x0)),
              static_cast<float>(std::max(0.0, y1 - y0)));
}

std::unique_ptr<RenderDevice> RenderDevice::MakeNull(std::string reason) {
  return std::make_unique<NullDevice>(std::move(reason));
}

RenderDevice& RenderDevice::Get() {
  std::lock_guard g(Lock());
  RenderDevice*& device = Current();
  if (device) return *device;
  std::string whyNot;
  const char* choice = std::getenv("VTA_RENDERER");
  std::unique_ptr<RenderDevice> made;
  if (choice && std::string(choice) == "none")
    whyNot = "VTA_RENDERER is none";
  else
    made = MakeHeadlessGLDevice(whyNot);
  if (made) {
    Log::Info("Rendering with " + made->Description());
  } else {
    made = MakeNull("no renderer: " + whyNot);
    Log::Warning("Rendering is off (pictures stay empty and pixel read-back reports failure): " + whyNot);
  }
  device = made.release();
  return *device;
}

std::unique_ptr<RenderDevice> RenderDevice::Install(std::unique_ptr<RenderDevice> replacement) {
  std::lock_guard g(Lock());
  RenderDevice*& device = Current();
  std::unique_ptr<RenderDevice> previous(device);
  device = replacement.release();
  return previous;
}

}  // namespace engine
