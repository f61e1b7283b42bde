/*
 * Works out one or both sides of the rectangle from the ratio on every Apply, and leaves objects
 * without a RectTransform alone.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
  m_mode = mode;
  Apply();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
  if (ratio <= 0) return;
  m_ratio = ratio;
  Apply();
}

void AspectRatioFitter::Apply() {
  auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
  if (!rect || m_mode == AspectMode::None) return;
  const Vector2 size = rect->Size();
  switch (m_mode) {
    case AspectMode::WidthControlsHeight:
      rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.x / m_ratio);
      break;
    case AspectMode::HeightControlsWidth:
      rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.y * m_ratio);
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const Rect parent = rect->ParentRect();
      if (parent.width <= 0 || parent.height <= 0) return;
      // In a 200 x 100 parent with ratio 1, the parent is wider than needed: fitting goes by
      // height and gives 100 x 100, enveloping goes by width and gives 200 x 200.
      const bool widthLimits = (parent.width / parent.height > m_ratio) == (m_mode == AspectMode::EnvelopeParent);
      const Vector2 fitted = widthLimits ? Vector2{parent.width, parent.width / m_ratio}
                                         : Vector2{parent.height * m_ratio, parent.height};
      // With both anchors at one point, the size delta is the whole size.
      rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      rect->SetSizeDelta(fitted);
      break;
    }
    case AspectMode::None:
      break;
  }
}

}  // namespace engine
