#pragma once
// The Photography paint settings asset. The stamp size is fixed (50 canvas pixels); there is no line width.

#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace VTPhotographyPaint {

// Texts by key, and those tables by language code; the activity does not read them.
using PPLocalizationData = vta::VTDictionary<std::string, std::string>;
using PPLocalizationDict = vta::VTDictionary<std::string, PPLocalizationData>;

struct PPSettings {
  std::shared_ptr<engine::Texture> BrushTexture;
  // Not read.
  std::shared_ptr<engine::Material> LineMaterial;
  std::shared_ptr<engine::Material> RubberMaterial;
  engine::Vector2 PaintCanvasSize{1920, 1080};
  engine::Color StartColor{0, 0, 1, 1};
  PPLocalizationDict LocalizationData;
};

}  // namespace VTPhotographyPaint
