/*
 * Answers the load-story action by recording the reader's progress and opening page, then tells
 * listeners; other actions change nothing.
 */
#include "storyplayer/StoryNavigationStore.h"

#include "storyplayer/STORYPLAYER_LOAD_STORY.h"
#include "storyplayer/StoryPlayerDispatcher.h"

namespace vta {

Flux::IFluxDispatcher& StoryNavigationStore::Dispatcher() { return StoryPlayerDispatcher::Instance(); }

void StoryNavigationStore::OnDispatch(Flux::ActionPtr action) {
  if (auto load = Flux::As<STORYPLAYER_LOAD_STORY>(action)) {
    CurrentProgress = load->Progress;
    // A missing milestone list becomes an empty one, so later code can use it without a test.
    if (!CurrentProgress.MilestonesReached) CurrentProgress.MilestonesReached.emplace();
    InitialPageIndex = load->PageIndex;
    CurrentState = State::WaitingForRequiredResourcesToLoad;
    EmitChanges(load);
  }
}

}  // namespace vta
