#pragma once
// Keeps its rectangle at an aspect ratio (width / height): one side follows the other, or the rectangle
// fits inside or covers its parent. Applied when enabled, every frame while enabled, and at once when the
// ratio or mode changes through the setters.

#include "engine/core/SceneObject.h"

namespace engine {

class AspectRatioFitter : public Component {
 public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

  AspectMode Mode() const { return m_mode; }
  void SetAspectMode(AspectMode mode);
  float AspectRatio() const { return m_ratio; }
  // Ratios at or below zero are ignored.
  void SetAspectRatio(float ratio);

  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }
  // Resizes the rectangle now.
  void Apply();

 private:
  AspectMode m_mode = AspectMode::None;
  float m_ratio = 1.0f;
};

}  // namespace engine
