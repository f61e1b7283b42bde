/*
 * Cuts sprites out of textures and works out where they lie. Create clips the rectangle once and
 * stores it with pivot and scale; bounds and texture coordinates are derived from those on each
 * call. SpriteRenderer then places the sprite's local bounds in the world.
 */
#include "engine/media/images/Sprite.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) throw std::invalid_argument("Sprite::Create needs a texture");
  auto s = std::make_shared<Sprite>();
  float x0 = std::clamp(rect.x, 0.0f, static_cast<float>(texture->Width()));
  float y0 = std::clamp(rect.y, 0.0f, static_cast<float>(texture->Height()));
  // The lower limit x0 keeps the width from going negative: on a texture 100 wide, x = 120 with
  // width 50 gives 100..100, an empty rect, and x = -10 with width 30 gives 0..20.
  float x1 = std::clamp(rect.x + rect.width, x0, static_cast<float>(texture->Width()));
  float y1 = std::clamp(rect.y + rect.height, y0, static_cast<float>(texture->Height()));
  s->m_rect = Rect(x0, y0, x1 - x0, y1 - y0);
  s->m_pivot = pivot;
  s->m_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  // The name is copied before the pointer is moved away on the next line.
  s->name = texture->name;
  s->m_texture = std::move(texture);
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
  // Checked here as well, since the size is read before the other overload runs.
  if (!texture) throw std::invalid_argument("Sprite::Create needs a texture");
  Rect r(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  return Create(std::move(texture), r);
}

// A 200 x 100 rect at 100 pixels per unit with pivot (0, 0) is 2 x 1 units, centred at (1, 0.5).
Bounds Sprite::GetBounds() const {
  Vector3 size(m_rect.width / m_pixelsPerUnit, m_rect.height / m_pixelsPerUnit, 0.0f);
  Vector3 center((0.5f - m_pivot.x) * size.x, (0.5f - m_pivot.y) * size.y, 0.0f);
  return Bounds(center, size);
}

std::array<Vector2, 4> Sprite::UV() const {
  float w = static_cast<float>(m_texture->Width()), h = static_cast<float>(m_texture->Height());
  float u0 = m_rect.x / w, v0 = m_rect.y / h, u1 = m_rect.xMax() / w, v1 = m_rect.yMax() / h;
  return {Vector2{u0, v0}, Vector2{u0, v1}, Vector2{u1, v1}, Vector2{u1, v0}};
}

Bounds SpriteRenderer::GetBounds() const {
  if (!sprite) return Renderer::GetBounds();
  Bounds local = sprite->GetBounds();
  // Sliced and tiled sprites take the renderer's own size, centred on the object; the sprite's
  // pivot does not count.
  if (drawMode != SpriteDrawMode::Simple) local = Bounds(Vector3::Zero(), Vector3(size.x, size.y, 0));
  Vector3 scale = GetTransform().LossyScale();
  Vector3 c = local.center;
  // Flipping mirrors around the pivot, so it moves the centre and leaves the size alone.
  if (flipX) c.x = -c.x;
  if (flipY) c.y = -c.y;
  Vector3 worldCenter = GetTransform().TransformPoint(c);
  Vector3 s = Vector3::Scale(local.Size(), scale);
  // A negative scale mirrors the sprite, so the extents use absolute values.
  return Bounds(worldCenter, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace engine
