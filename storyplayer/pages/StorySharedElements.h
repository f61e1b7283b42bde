#pragma once
// The story's Next, Previous and Close buttons as page elements, built once per story: each is an empty
// element with the story's picture in its corner (inset by half the picture's width plus 20), its
// navigation action on tap, and the press and release animations (the press plays the click sound).

#include <optional>

#include "storyplayer/model/Story.h"

namespace vta {

struct StorySharedElements {
  // None when the story has no picture for that button.
  std::optional<StoryElement> NextButtonElement;
  std::optional<StoryElement> PreviousButtonElement;
  std::optional<StoryElement> CloseButtonElement;

  static StorySharedElements Build(const Story& story);
};

}  // namespace vta
