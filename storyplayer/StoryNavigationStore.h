#pragma once
// The story player's navigation store: where the reader is in the story being played and the milestones
// reached so far. A component store of the story scene, reached through Instance().
//
// FIXME: only the load-story step is handled here; page navigation, resource waits and leaving the story
// come with the story player's pages.

#include "framework/Flux/FluxBaseComponentStore.h"
#include "storyplayer/StoryProgress.h"

namespace vta {

class StoryNavigationStore : public Flux::FluxBaseComponentStore<StoryNavigationStore> {
 public:
  enum class State {
    WaitingForStory = 0,
    WaitingForRequiredResourcesToLoad = 1,
    WaitingForFirstPageToLoad = 2,
    // A page is shown.
    Page = 3,
    Loading = 4,
    // The reader left the story.
    Exit = 5,
  };

  static constexpr int StoreID = 1;

  int FluxStoreID() const override { return StoreID; }
  Flux::IFluxDispatcher& Dispatcher() override;
  void OnDispatch(Flux::ActionPtr action) override;

  State CurrentState = State::WaitingForStory;
  // The progress of the story being played.
  StoryProgress CurrentProgress = StoryProgress::Empty();
  // The page the story opens on.
  int InitialPageIndex = 0;
};

}  // namespace vta
