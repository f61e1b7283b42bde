#pragma once
// Render textures: RGBA8 targets that cameras, blits and quads draw into (through the RenderDevice). One
// may be the active target (RenderTexture::Active()), which Texture2D::ReadPixels reads and DrawTexture
// and GL::Clear draw into. A pool hands out temporary ones by size and takes them back.

#include <functional>
#include <memory>
#include <span>

#include "engine/media/images/Texture2D.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, Default, R8, RFloat, Depth };

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);

  int Depth() const { return m_depth; }
  RenderTextureFormat Format() const { return m_format; }
  // Render textures lose their content when released (headless: never, but callers create first).
  bool Create() { return true; }
  bool IsCreated() const { return true; }
  void Release();

  // Clears the colour (and depth) to `color`.
  void Clear(Color32 color);
  // The colour buffer was drawn on the device (its CPU copy is stale) / the CPU copy was fetched or sent.
  void MarkDrawn() { m_drawn = true; m_cpuWritten = false; }
  bool Drawn() const { return m_drawn; }
  void MarkFetched() const { m_drawn = false; }
  bool CpuWritten() const { return m_cpuWritten; }
  void MarkSent() { m_cpuWritten = false; }
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 color);

  // The active target. Nullptr draws to the screen.
  static RenderTexture* Active();
  static void SetActive(RenderTexture* target);

  // Temporary targets: a released one of the same size, depth and format is handed out again.
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::ARGB32);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Free temporaries waiting in the pool (for tests and memory reports).
  static size_t PooledCount();

 protected:
  void SyncPixels() const override;
  void PixelsWritten() override { m_cpuWritten = true; }

 private:
  int m_depth = 0;
  mutable bool m_drawn = false;
  bool m_cpuWritten = false;
  RenderTextureFormat m_format = RenderTextureFormat::ARGB32;
};

class Material;

// Drawing into render textures.
//
// Blit copies a texture over the whole destination the way a full-screen quad does: through a material's
// shader on the device (the source is its "_MainTex"), or on the CPU (bilinear) through a per-pixel
// function. Without a device the material blit copies the source unchanged and returns false.
class Graphics {
 public:
  using PixelShader = std::function<Color(const Color& sampled, Vector2 uv)>;
  static void Blit(const Texture& source, RenderTexture& dest);
  static void Blit(const Texture& source, RenderTexture& dest, const PixelShader& shader);
  static bool Blit(const Texture& source, RenderTexture& dest, const Material& material);
  // Draws `texture` into `screenRect` of the active target (the screen when none) with `material` (null:
  // the default, alpha blended), under the matrix that GL has loaded (pixels of the target by default).
  // False without a device.
  static bool DrawTexture(const Rect& screenRect, const Texture& texture, const Material* material = nullptr);
  // Draws `texture` into each of `screenRects` in order, as DrawTexture would one by one (later quads
  // blend over earlier ones), in one draw: a brush stroke's stamps. False without a device.
  static bool DrawTextures(std::span<const Rect> screenRects, const Texture& texture, const Material* material = nullptr);
  // Whether drawing makes real pixels (a device is present).
  static bool Available();
  // Copies a whole texture into another of the same size.
  static void CopyTexture(const Texture& source, Texture& dest);
};

}  // namespace engine
