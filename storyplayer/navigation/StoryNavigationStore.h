#pragma once
// The story player's navigation store: the state machine of one play (start-up loads, the page shown,
// page loads, leaving), the page indices, the breadcrumb of pages visited and the reader's progress. A
// component store of the story scene, reached through Instance(); each opening of the scene starts anew.

#include <memory>
#include <vector>

#include "framework/Flux/FluxBaseComponentStore.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/navigation/StoryProgress.h"

namespace vta {

// Refresh events of the navigation store (besides the plain refresh without an event).
class FirstPageLoaded : public Flux::IFluxEvent {};

class PageChanged : public Flux::IFluxEvent {
 public:
  PageChanged(int previousPageIndex, int currentPageIndex)
      : PreviousPageIndex(previousPageIndex), CurrentPageIndex(currentPageIndex) {}
  int PreviousPageIndex;
  int CurrentPageIndex;
};

class PageRefreshed : public Flux::IFluxEvent {
 public:
  explicit PageRefreshed(int currentPageIndex) : CurrentPageIndex(currentPageIndex) {}
  int CurrentPageIndex;
};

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
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;

  // The first page of a play: the payload's index when above 0, else 0 when the story ignores
  // milestones, else the last milestone reached (0 without one).
  static int ChooseFirstPage(const Story& story, const StoryProgress& savedProgress, int initialPageIndex);

  // The story played; the loaders fill its resources' loaded parts.
  std::shared_ptr<Story> CurrentStory;
  // The progress passed in, with the milestones reached during the play; the host saves it at Exit.
  StoryProgress CurrentProgress = StoryProgress::Empty();
  int CurrentPageIndex = 0;
  int PreviousPageIndex = -1;
  State CurrentState = State::WaitingForStory;
  // Every page that finished loading after a page change, in order, duplicates kept.
  std::vector<int> VisitedPagesBreadcrumb;
  // The main camera's orthographic size when the store was made; restored after every page load.
  float CameraOrthographicSize = -1;

  // Null without a story or outside its pages.
  const StoryPage* CurrentPage() const { return PageAt(CurrentPageIndex); }
  const StoryPage* PreviousPage() const { return PageAt(PreviousPageIndex); }
  bool WasPageVisited(int index) const;

 private:
  const StoryPage* PageAt(int index) const;
  void RequestPage(int index);
  void RestoreCameraSize() const;
};

}  // namespace vta
