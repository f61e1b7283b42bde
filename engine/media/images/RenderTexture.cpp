/*
 * Keeps the active render target and a pool of temporaries in per-engine state, and draws textures
 * into targets. A target's picture can live on the device and in a CPU copy: m_drawn says the
 * device is ahead, m_cpuWritten that the CPU is, and pixel access syncs before it reads or writes.
 * Graphics works per pixel on the CPU for plain and function blits, and builds quads for the
 * RenderDevice for material blits and texture draws. Temporaries go from GetTemporary to
 * ReleaseTemporary and back, until a per-frame hook drops those left unused.
 */
#include "engine/media/images/RenderTexture.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/GL.h"
#include "engine/render/RenderDevice.h"

namespace engine {
namespace {

// A released temporary left unused for this many frames is freed: what an activity used goes with it.
constexpr int64_t kUnusedFrames = 90;

// The pool holds a shared reference, so a released temporary lives on until it is handed out again
// or trimmed.
struct Pooled {
  std::shared_ptr<RenderTexture> texture;
  int64_t releasedAt = 0;  // the frame
};

struct RenderState {
  // Does not own the target; Release() resets it when the target being released is the active one.
  RenderTexture* active = nullptr;
  std::vector<Pooled> pool;  // released temporaries
  bool trimming = false;     // the engine's frames free the unused ones
  // The quads of the last textured draw, kept so a stroke's stamps do not allocate each time.
  std::vector<RenderVertex> quadVertices;
  std::vector<uint32_t> quadIndices;
};

RenderState& R() { return EngineState<RenderState>(); }

// Bilinear reading with clamped edges, whatever the texture's wrap mode. The half-pixel shift puts
// texel centres on whole numbers: with w = 4, u = 0.5 gives fx = 1.5, an even mix of columns 1 and
// 2. At u = 0 the -0.5 is clamped to 0, so column 0 is read unmixed.
Color Sample(const Texture& tex, float u, float v) {
  auto px = tex.Pixels();
  int w = tex.Width(), h = tex.Height();
  float fx = std::clamp(u * static_cast<float>(w) - 0.5f, 0.0f, static_cast<float>(w - 1));
  float fy = std::clamp(v * static_cast<float>(h) - 0.5f, 0.0f, static_cast<float>(h - 1));
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
  float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto at = [&](int x, int y) -> Color { return px[static_cast<size_t>(y) * w + x]; };
  return Color::Lerp(Color::Lerp(at(x0, y0), at(x1, y0), tx), Color::Lerp(at(x0, y1), at(x1, y1), tx), ty);
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height), m_depth(depth), m_format(format) {}

// Gives up the active role and nothing else: size and pixels stay, so a pooled temporary comes
// back with whatever was last drawn in it.
void RenderTexture::Release() {
  if (R().active == this) R().active = nullptr;
}

// With a device the clear happens there and the CPU copy is not touched; without one the CPU
// pixels are filled and marked as the newer side.
void RenderTexture::Clear(Color32 color) {
  if (RenderDevice::Available()) {
    RenderDevice::Get().Clear(this, true, true, color, Rect());
    return;
  }
  std::fill(m_pixels.begin(), m_pixels.end(), color);
  m_cpuWritten = true;
}

void RenderTexture::SyncPixels() const {
  // Downloads just when the device holds the newer picture, so repeated reads without a draw in
  // between cost nothing once MarkFetched has cleared the flag.
  if (m_drawn) RenderDevice::Get().Download(*this);
}

// Coordinates outside the texture follow its wrap mode, whereas SetPixel32 ignores them.
Color32 RenderTexture::GetPixel32(int x, int y) const {
  SyncPixels();
  return m_pixels[Index(WrapCoord(x, m_width), WrapCoord(y, m_height))];
}

void RenderTexture::SetPixel32(int x, int y, Color32 color) {
  // Tested before the sync, so a write outside the texture does not cause a download.
  if (!InBounds(x, y)) return;
  // The device's picture has to arrive first: the CPU copy is marked as newer as a whole, so stale
  // pixels around this one would count as current too.
  SyncPixels();
  m_pixels[Index(x, y)] = color;
  m_cpuWritten = true;
}

RenderTexture* RenderTexture::Active() { return R().active; }
void RenderTexture::SetActive(RenderTexture* target) { R().active = target; }

// Searches the pool for an exact match of size, depth and format, and makes a new texture when
// there is none. The contents of a reused one are not cleared.
std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format) {
  auto& pool = R().pool;
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    auto& t = it->texture;
    // Texture raises sizes below 1 to 1, so the request is raised the same way; otherwise a
    // request for width 0 would never match the pooled texture of width 1.
    if (t->Width() == std::max(1, width) && t->Height() == std::max(1, height) && t->Depth() == depth &&
        t->Format() == format) {
      // `t` refers into the pool entry, so the pointer is copied before erase destroys that entry.
      auto found = t;
      pool.erase(it);
      return found;
    }
  }
  auto made = std::make_shared<RenderTexture>(width, height, depth, format);
  made->name = "TempBuffer";
  return made;
}

// Null is ignored, and so is a second release: two entries for one texture would hand it to two
// users at once.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return;
  RenderState& state = R();
  auto& pool = state.pool;
  if (std::any_of(pool.begin(), pool.end(), [&](const Pooled& p) { return p.texture == texture; })) return;  // released twice
  // Ends the active role first, so drawing does not go on into a texture that waits for another
  // user.
  texture->Release();
  pool.push_back({texture, Time::FrameCount()});
  // The hook is added once, at the first release that finds an engine. Releases made before that
  // wait in the pool until a later one installs it.
  if (!state.trimming && Engine::Exists()) {
    state.trimming = true;
    Engine::Current().AddHook(FramePhase::PostFrame, [] {
      auto& waiting = R().pool;
      const int64_t now = Time::FrameCount();
      // A texture released at frame 10 is still there at frame 100 and goes at frame 101, when the
      // difference of 91 exceeds the limit.
      std::erase_if(waiting, [now](const Pooled& p) { return now - p.releasedAt > kUnusedFrames; });
    });
  }
}

size_t RenderTexture::PooledCount() { return R().pool.size(); }

// The null becomes an empty shader function, which the overload below treats as a plain copy.
void Graphics::Blit(const Texture& source, RenderTexture& dest) { Blit(source, dest, nullptr); }

// Runs on the CPU whether or not a device is present. Equal sizes skip the resampling, and without
// a shader they copy the pixels exactly, with no trip through float colours.
void Graphics::Blit(const Texture& source, RenderTexture& dest, const PixelShader& shader) {
  std::span<const Color32> in = source.Pixels();
  auto out = dest.Pixels();
  int w = dest.Width(), h = dest.Height();
  bool sameSize = source.Width() == w && source.Height() == h;
  for (int y = 0; y < h; ++y) {
    // Coordinates are taken at pixel centres: with h = 4 the rows read at 0.125, 0.375, 0.625 and
    // 0.875.
    float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
    for (int x = 0; x < w; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      size_t i = static_cast<size_t>(y) * w + x;
      if (!shader && sameSize) {
        out[i] = in[i];
        continue;
      }
      Color c = sameSize ? Color(in[i]) : Sample(source, u, v);
      out[i] = Color32(shader ? shader(c, {u, v}) : c);
    }
  }
}

bool Graphics::Available() { return RenderDevice::Available(); }

namespace {
// Two triangles over each rectangle, texture coordinates (0,0)..(1,1), in the order the device expects,
// all in one draw.
void DrawQuads(RenderTexture* target, std::span<const Rect> rects, const ClipMatrix& matrix, const Texture& texture,
               const Material* material) {
  if (rects.empty()) return;
  std::vector<RenderVertex>& v = R().quadVertices;
  std::vector<uint32_t>& idx = R().quadIndices;
  // clear() keeps the capacity, so later draws of the same size or smaller need no new memory.
  v.clear();
  idx.clear();
  v.reserve(rects.size() * 4);
  idx.reserve(rects.size() * 6);
  for (const Rect& r : rects) {
    // Index of this quad's first corner: the second rectangle starts at 4 and gets the indices 4,
    // 5, 6, 4, 6, 7.
    const auto first = static_cast<uint32_t>(v.size());
    v.push_back({{r.x, r.y, 0}, {0, 0, -1}, {0, 0}, Color::White()});
    v.push_back({{r.x, r.yMax(), 0}, {0, 0, -1}, {0, 1}, Color::White()});
    v.push_back({{r.xMax(), r.yMax(), 0}, {0, 0, -1}, {1, 1}, Color::White()});
    v.push_back({{r.xMax(), r.y, 0}, {0, 0, -1}, {1, 0}, Color::White()});
    idx.insert(idx.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  DrawCall call;
  call.vertices = v;
  call.indices = idx;
  call.viewProjection = matrix;
  call.material = material;
  call.mainTexture = &texture;
  RenderDevice::Get().Draw(target, call);
}
}  // namespace

// The unit rectangle under a 0..1 orthographic matrix covers the whole destination, whatever its
// size in pixels.
bool Graphics::Blit(const Texture& source, RenderTexture& dest, const Material& material) {
  if (!RenderDevice::Available()) {
    Blit(source, dest);
    return false;
  }
  const Rect whole(0, 0, 1, 1);
  DrawQuads(&dest, {&whole, 1}, GL::OrthoMatrix(0, 1, 0, 1), source, &material);
  return true;
}

bool Graphics::DrawTexture(const Rect& screenRect, const Texture& texture, const Material* material) {
  if (!RenderDevice::Available()) return false;
  // May be null, which stands for the screen; the same target is given to GL::CurrentMatrix so
  // that matrix and destination agree.
  RenderTexture* target = RenderTexture::Active();
  DrawQuads(target, {&screenRect, 1}, GL::CurrentMatrix(target), texture, material);
  return true;
}

bool Graphics::DrawTextures(std::span<const Rect> screenRects, const Texture& texture, const Material* material) {
  if (!RenderDevice::Available()) return false;
  RenderTexture* target = RenderTexture::Active();
  DrawQuads(target, screenRects, GL::CurrentMatrix(target), texture, material);
  return true;
}

// Sizes must match exactly, because the pixels are copied as one run without regard to rows.
void Graphics::CopyTexture(const Texture& source, Texture& dest) {
  if (source.Width() != dest.Width() || source.Height() != dest.Height())
    throw std::invalid_argument("CopyTexture needs textures of the same size");
  std::copy(source.Pixels().begin(), source.Pixels().end(), dest.Pixels().begin());
}

}  // namespace engine
