#pragma once
// The renderers an element (and the page background and loading screen) is laid out and coloured with:
// its size with padding, its placement on the page, and a plain background colour.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "storyplayer/model/StoryLayout.h"

namespace engine {
class RectTransform;
}

namespace vta {

// Negative sizes fit the content (the text's preferred size plus the padding); others are set as given.
class StoryElementSizeRenderer : public engine::Component {
 public:
  StoryElementSize Size;
  StoryElementPadding Padding;

  void RenderSize(StoryElementSize Size, StoryElementPadding Padding);
};

// Anchor and pivot from the alignments, the distances pointing inwards from the aligned edges, and the
// rotation about the axis into the screen.
class StoryElementTransformRenderer : public engine::Component {
 public:
  StoryElementTransform ElementTransform;

  void RenderTransform(StoryElementTransform ElementTransform);
};

class StoryColorRenderer : public engine::Component {
 public:
  engine::Color Color = engine::Color::White();

  void RenderColor(engine::Color color);
};

// The object's layout rectangle (every object of a page has one).
engine::RectTransform& StoryLayoutRect(engine::SceneObject& object);

}  // namespace vta
