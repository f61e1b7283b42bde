/*
 * Turns a screen size and dpi into the factor a canvas is scaled by, according to the chosen mode;
 * unusable settings give 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ComputeScaleFactor(float width, float height, float dpi) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor > 0 ? scaleFactor : 1.0f;
    case ScaleMode::ScaleWithScreenSize: {
      // Besides the division, this guards the logarithms below, which need positive ratios.
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1.0f;
      float w = width / referenceResolution.x, h = height / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Interpolated in log space, so halfway between a 2x and a 0.5x match is 1x.
          float t = Mathf::Clamp01(matchWidthOrHeight);
          // For 1600x600 against 800x600, w is 2 and h is 1; t = 0.5 gives 2^0.5, about 1.41.
          return std::pow(2.0f, Mathf::LerpUnclamped(std::log2(w), std::log2(h), t));
        }
        // For the same screen Expand gives 1 and Shrink 2, so the canvas is 1600x600 units or
        // 800x300.
        case ScreenMatchMode::Expand: return std::min(w, h);
        case ScreenMatchMode::Shrink: return std::max(w, h);
      }
      return 1.0f;
    }
    case ScaleMode::ConstantPhysicalSize: {
      float screenDpi = dpi > 0 ? dpi : fallbackScreenDPI;
      // At 96 dpi a point is 96 / 72, about 1.33 pixels.
      float unitsPerInch = 1;
      switch (physicalUnit) {
        case Unit::Centimeters: unitsPerInch = 2.54f; break;
        case Unit::Millimeters: unitsPerInch = 25.4f; break;
        case Unit::Inches: unitsPerInch = 1; break;
        case Unit::Points: unitsPerInch = 72; break;
        case Unit::Picas: unitsPerInch = 6; break;
      }
      // One canvas unit is one physical unit.
      return screenDpi / unitsPerInch;
    }
  }
  return 1.0f;
}

}  // namespace engine
