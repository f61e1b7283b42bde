#pragma once
// The Free paint settings asset.

#include <memory>

#include "engine/math/Math.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace VTFreePaint {

struct FPSettings {
  // The stamp texture, also the pen material's main texture.
  std::shared_ptr<engine::Texture> BrushTexture;
  // Not used by Free paint.
  std::shared_ptr<engine::Material> BrushMaterial;
  std::shared_ptr<engine::Material> RubberMaterial;
  // Canvas size in pixels for mapping canvas coordinates to pixels.
  engine::Vector2 PaintCanvasSize{1920, 1080};
  engine::Color StartColor{0, 0, 1, 1};
  // Side of the square stamp in canvas pixels.
  float LineWidth = 30;
};

}  // namespace VTFreePaint
