/*
 * Builds one-colour sprites with a centred pivot and measures sprites in world units.
 */
#include "storygames/kit/GameSprites.h"

#include <algorithm>
#include <cmath>

#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"

namespace vta {

std::shared_ptr<engine::Sprite> MakeSolidSprite(engine::Color32 color, float width, float height) {
  constexpr float kPixelsPerUnit = 64;
  // Rounds to whole pixels and keeps at least one, so a width of 0 still gives a valid texture. A
  // width of 0.51 becomes 33 pixels, which SpriteWorldSize then reports as about 0.516.
  const int w = std::max(1, static_cast<int>(std::lround(width * kPixelsPerUnit)));
  const int h = std::max(1, static_cast<int>(std::lround(height * kPixelsPerUnit)));
  auto texture = std::make_shared<engine::Texture2D>(w, h);
  texture->Fill(color);
  texture->Apply();
  return engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                                {0.5f, 0.5f}, kPixelsPerUnit);
}

engine::Vector2 SpriteWorldSize(const std::shared_ptr<engine::Sprite>& sprite) {
  // The second test also guards the divisions below against zero.
  if (!sprite || sprite->PixelsPerUnit() <= 0) return {1, 1};
  return {sprite->GetRect().width / sprite->PixelsPerUnit(), sprite->GetRect().height / sprite->PixelsPerUnit()};
}

}  // namespace vta
