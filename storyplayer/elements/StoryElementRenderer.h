#pragma once
// Draws one page element on its own scene object, in this order: the picture (or the image delegate's
// alternative), the effective size with the padding, the text (a fit-content element takes its laid-out
// size at once), the placement, the picture's frames, the background colour, then one triggered
// animation renderer per animation and one action performer per tap or toy action.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "storyplayer/model/Story.h"

namespace vta {

class StoryElementRenderer : public engine::Component {
 public:
  StoryElement Element;
  // When the element's first animation (index 0) starts / its last animation finishes.
  engine::Signal<> OnFirstAnimationStarted;
  engine::Signal<> OnLastAnimationFinished;

  void RenderElement(const StoryElement& element, const StoryPage& inPage);

  // The size the element was laid out at (fit-content sides resolved).
  StoryElementSize RenderedSize() const { return m_size; }

  void OnAnimationStarted(int index);
  void OnAnimationFinished(int index);

 private:
  StoryElementSize m_size;
};

}  // namespace vta
