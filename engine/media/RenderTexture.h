#pragma once
// Render textures: RGBA8 targets that cameras, blits and the software renderer draw into. One may be the
// active target (RenderTexture::Active()), from which Texture2D::ReadPixels reads. A pool hands out
// temporary ones by size and takes them back.

#include <functional>
#include <memory>

#include "engine/media/Texture2D.h"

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

 private:
  int m_depth = 0;
  RenderTextureFormat m_format = RenderTextureFormat::ARGB32;
};

// Copies between textures, the way a full-screen quad would: the source is sampled over the whole
// destination (bilinear), optionally through a per-pixel function standing in for a material's shader.
class Graphics {
 public:
  using PixelShader = std::function<Color(const Color& sampled, Vector2 uv)>;
  static void Blit(const Texture& source, RenderTexture& dest);
  static void Blit(const Texture& source, RenderTexture& dest, const PixelShader& shader);
  // Copies a whole texture into another of the same size.
  static void CopyTexture(const Texture& source, Texture& dest);
};

}  // namespace engine
