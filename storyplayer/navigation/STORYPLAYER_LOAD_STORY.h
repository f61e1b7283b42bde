#pragma once
// The story player's load-story action: the story to play, the page to open first and the reader's progress.

#include <memory>

#include "framework/Flux/FluxInterfaces.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/navigation/StoryProgress.h"

namespace vta {

class STORYPLAYER_LOAD_STORY : public Flux::IFluxAction {
 public:
  STORYPLAYER_LOAD_STORY(std::shared_ptr<vta::Story> story, int pageIndex, StoryProgress progress)
      : Story(std::move(story)), InitialPageIndex(pageIndex), SavedProgress(std::move(progress)) {}

  std::shared_ptr<vta::Story> Story;
  int InitialPageIndex = 0;
  StoryProgress SavedProgress;
};

}  // namespace vta
