/*
 * Writes an element's size, placement and colour onto UI components. Each Render method keeps its
 * argument in a field and then applies it, creating the components it needs when they are absent,
 * so a repeated call overwrites the earlier values. Size and placement work on the same rectangle,
 * which StoryLayoutRect supplies.
 */
#include "storyplayer/elements/StoryElementLayoutRenderers.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {

// Adds a RectTransform when the object's transform is not one yet, so a caller may also use it
// just to make sure the object has a rectangle.
engine::RectTransform& StoryLayoutRect(engine::SceneObject& object) {
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&object.GetTransform())) return *rect;
  return *object.AddComponent<engine::RectTransform>();
}

void StoryElementSizeRenderer::RenderSize(StoryElementSize size, StoryElementPadding padding) {
  Size = size;
  Padding = padding;
  engine::RectTransform& rect = StoryLayoutRect(Object());
  auto* fitter = SceneObjectExtensions::EnsureComponent<engine::ContentSizeFitter>(Object());
  auto* group = SceneObjectExtensions::EnsureComponent<engine::HorizontalLayoutGroup>(Object());
  // The content (the text) fills the box inside the padding; a fit-content box is sized around it.
  group->childControlWidth = group->childControlHeight = true;
  group->childForceExpandWidth = group->childForceExpandHeight = true;
  group->childAlignment = engine::TextAnchor::MiddleCenter;
  using Fit = engine::ContentSizeFitter::FitMode;
  using Axis = engine::RectTransform::Axis;
  // The axes are independent: width 300 with a fit-content height sets 300 here and leaves the
  // height to the fitter.
  if (Size.WidthType() == StoryElementSizeType::FitContent) {
    fitter->horizontalFit = Fit::PreferredSize;
  } else {
    // Unconstrained keeps the fitter from replacing the size set on the next line.
    fitter->horizontalFit = Fit::Unconstrained;
    rect.SetSizeWithCurrentAnchors(Axis::Horizontal, static_cast<float>(Size.Width));
  }
  if (Size.HeightType() == StoryElementSizeType::FitContent) {
    fitter->verticalFit = Fit::PreferredSize;
  } else {
    fitter->verticalFit = Fit::Unconstrained;
    rect.SetSizeWithCurrentAnchors(Axis::Vertical, static_cast<float>(Size.Height));
  }
  // The order is left, right, top, bottom, not clockwise.
  group->padding = engine::RectOffset{Padding.Left, Padding.Right, Padding.Top, Padding.Bottom};
}

namespace {

float HorizontalPoint(int alignment) { return alignment == 0 ? 0.0f : alignment == 1 ? 0.5f : 1.0f; }
// Top is 1: y grows upwards.
float VerticalPoint(int alignment) { return alignment == 0 ? 1.0f : alignment == 1 ? 0.5f : 0.0f; }

}  // namespace

void StoryElementTransformRenderer::RenderTransform(StoryElementTransform transform) {
  ElementTransform = transform;
  engine::RectTransform& rect = StoryLayoutRect(Object());
  const StoryElementPosition& position = ElementTransform.Position;
  const engine::Vector2 anchor{HorizontalPoint(static_cast<int>(position.HorizontalAlignment)),
                               VerticalPoint(static_cast<int>(position.VerticalAlignment))};
  // Both anchors sit on one point, so the rectangle does not stretch with its parent and keeps the
  // size RenderSize gave it.
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({HorizontalPoint(static_cast<int>(ElementTransform.Pivot.HorizontalPivot)),
                 VerticalPoint(static_cast<int>(ElementTransform.Pivot.VerticalPivot))});
  float x = static_cast<float>(position.HorizontalDistance);
  float y = static_cast<float>(position.VerticalDistance);
  // Right-aligned at distance 20, the anchor is at 1 and x becomes -20, so the pivot lies 20
  // inside the right edge. Top does the same for y; other alignments keep the sign.
  if (position.HorizontalAlignment == HorizontalAlignment::Right) x = -x;
  if (position.VerticalAlignment == VerticalAlignment::Top) y = -y;
  // Set after anchors and pivot because the position is measured from the anchor to the pivot.
  rect.SetAnchoredPosition({x, y});
  rect.SetLocalEulerAngles({0, 0, static_cast<float>(ElementTransform.Rotation)});
}

void StoryColorRenderer::RenderColor(engine::Color color) {
  Color = color;
  SceneObjectExtensions::EnsureComponent<engine::Image>(Object())->color = Color;
}

}  // namespace vta
