/*
 * Fills two textures pixel by pixel on the CPU. Both functions write through SetPixel32 and call
 * Apply once, after the last pixel, before handing the texture over.
 */
#include "painting/engine/PaintAssets.h"

#include <algorithm>
#include <cmath>

#include "engine/media/images/Texture2D.h"

namespace VTPaintEngine {

std::shared_ptr<engine::Texture2D> MakeRoundBrush(int size) {
  auto brush = std::make_shared<engine::Texture2D>(size, size);
  const float radius = static_cast<float>(size) / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - radius, dy = static_cast<float>(y) + 0.5f - radius;
      const float edge = radius - std::sqrt(dx * dx + dy * dy);
      // Halving the distance to the rim spreads the fade over two pixels: 1 pixel inside gives
      // 0.5, stored as 128, and corners beyond the rim clamp to 0.
      const float alpha = std::clamp(edge / 2.0f, 0.0f, 1.0f);
      brush->SetPixel32(x, y, engine::Color32(255, 255, 255, static_cast<uint8_t>(std::lround(alpha * 255))));
    }
  brush->Apply();
  return brush;
}

std::shared_ptr<engine::Texture2D> MakePaper(int width, int height) {
  auto paper = std::make_shared<engine::Texture2D>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The grain, 0 to 5, depends on position alone, so it repeats exactly: x = 1, y = 0 gives
      // 989 % 6 = 5.
      const int grain = ((x * 7919 + y * 104729) >> 3) % 6;
      paper->SetPixel32(x, y, engine::Color32(static_cast<uint8_t>(250 - grain), static_cast<uint8_t>(247 - grain),
                                              static_cast<uint8_t>(238 - grain), 255));
    }
  paper->Apply();
  return paper;
}

}  // namespace VTPaintEngine
