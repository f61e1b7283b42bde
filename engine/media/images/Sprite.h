#pragma once
// Sprites: a rectangle of a texture with a pivot and a pixels-per-unit scale. Shared assets.

#include <array>
#include <memory>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/media/images/Texture2D.h"

namespace engine {

class Sprite {
 public:
  // `rect` in texture pixels; `pivot` normalized within the rect ((0.5, 0.5) is the centre). The rect is
  // clipped to the texture. Throws std::invalid_argument without a texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  // The whole texture, centred.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

  std::string name;
  // Edges kept unstretched when the sprite is drawn sliced: left, bottom, right, top, in pixels.
  Vector4 border;
  const std::shared_ptr<Texture2D>& GetTexture() const { return m_texture; }
  const Rect& GetRect() const { return m_rect; }
  Rect TextureRect() const { return m_rect; }
  // Pivot in pixels from the rect's bottom-left corner, and normalized.
  Vector2 Pivot() const { return {m_pivot.x * m_rect.width, m_pivot.y * m_rect.height}; }
  Vector2 NormalizedPivot() const { return m_pivot; }
  float PixelsPerUnit() const { return m_pixelsPerUnit; }
  // Local bounds in units: the rect's size / pixels per unit, shifted so the pivot is at the origin.
  Bounds GetBounds() const;
  // Texture coordinates of the corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> UV() const;

 private:
  std::shared_ptr<Texture2D> m_texture;
  Rect m_rect;
  Vector2 m_pivot{0.5f, 0.5f};
  float m_pixelsPerUnit = 100.0f;
};

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vector2 size{1, 1};  // for sliced and tiled drawing

  // The sprite's bounds placed by the object's world position and scale.
  Bounds GetBounds() const override;
};

}  // namespace engine
