/*
 * Runs one play of a story as a state machine driven by dispatched actions. Loading a story leads
 * through the two waiting states to Page; each accepted page request then goes to Loading and back
 * to Page. OnDispatch and RequestPage write the state and indices first and call EmitChanges last,
 * so observers read settled values. The finish actions are not checked against the current state,
 * so their senders must keep the order.
 */
#include "storyplayer/navigation/StoryNavigationStore.h"

#include <algorithm>

#include "engine/media/drawing/Camera.h"
#include "storyplayer/navigation/STORYPLAYER_LOAD_STORY.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/navigation/StoryPlayerActions.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {
namespace {

engine::Routine RefreshNextFrame(StoryNavigationStore* store) {
  co_yield nullptr;
  store->EmitChanges();
}

}  // namespace

Flux::IFluxDispatcher& StoryNavigationStore::Dispatcher() { return StoryPlayerDispatcher::Instance(); }

// A size that is already positive is kept. Without a main camera it stays at -1, which
// RestoreCameraSize takes as nothing to restore.
void StoryNavigationStore::Initialize() {
  if (CameraOrthographicSize <= 0) {
    if (engine::Camera* camera = engine::Camera::Main()) CameraOrthographicSize = camera->orthographicSize;
  }
  EmitChanges();
}

int StoryNavigationStore::ChooseFirstPage(const Story& story, const StoryProgress& savedProgress,
                                          int initialPageIndex) {
  // A page the story does not have (a saved milestone of an older, longer version of the story, a
  // damaged progress file) counts as none: the story opens at its first page.
  const auto known = [&](int index) { return index >= 0 && index < story.NumberOfPages(); };
  // An index above 0 decides alone: in a 5-page story 7 gives 0, without a look at the milestones.
  // An index of 0 cannot be told from none given, so the saved progress decides then.
  if (initialPageIndex > 0) return known(initialPageIndex) ? initialPageIndex : 0;
  if (story.IgnoreLastMilestonePage) return 0;
  const StoryMilestone last = savedProgress.LastMilestoneReached();
  // A progress without milestones yields index -1, which fails the check and gives page 0.
  return known(last.PageIndex) ? last.PageIndex : 0;
}

const StoryPage* StoryNavigationStore::PageAt(int index) const {
  // The start value -1 of PreviousPageIndex ends here as null. The pointer returned points into
  // the story's own page list and is good only while that list stays unchanged.
  if (!CurrentStory || index < 0 || index >= CurrentStory->NumberOfPages()) return nullptr;
  return &CurrentStory->Pages[static_cast<size_t>(index)];
}

bool StoryNavigationStore::WasPageVisited(int index) const {
  return std::find(VisitedPagesBreadcrumb.begin(), VisitedPagesBreadcrumb.end(), index) != VisitedPagesBreadcrumb.end();
}

void StoryNavigationStore::RestoreCameraSize() const {
  if (engine::Camera* camera = engine::Camera::Main(); camera && CameraOrthographicSize > 0)
    camera->orthographicSize = CameraOrthographicSize;
}

void StoryNavigationStore::RequestPage(int index) {
  const StoryPlayContext& context = StoryPlayContext::Current();
  // The delegate hears of every request, also of one dropped below.
  const auto answer = context.NavigationDelegate ? context.NavigationDelegate->WillStartLoadingPage(index)
                                                 : StoryNavigationDelegateResponse::Proceed;
  const int pages = CurrentStory ? CurrentStory->NumberOfPages() : 0;
  // Requests count only while a page is shown. One arriving during Loading is dropped, so the
  // indices cannot move under a load in progress.
  if (index < 0 || answer != StoryNavigationDelegateResponse::Proceed || index >= pages ||
      CurrentState != State::Page)
    return;
  if (context.EventHandler) context.EventHandler->RaisePageStartedLoading(index);
  // Asking for the page already shown makes both indices equal, which the end of the load reads as
  // a reload: on page 3, a request for 3 ends in PageRefreshed(3).
  PreviousPageIndex = CurrentPageIndex;
  CurrentPageIndex = index;
  CurrentState = State::Loading;
  EmitChanges();
}

void StoryNavigationStore::OnDispatch(Flux::ActionPtr action) {
  if (auto load = Flux::As<STORYPLAYER_LOAD_STORY>(action)) {
    CurrentStory = load->Story;
    CurrentState = State::WaitingForRequiredResourcesToLoad;
    CurrentProgress = load->SavedProgress;
    // A missing list and an empty one compare as different, so this copy may no longer equal the
    // saved progress passed in.
    if (!CurrentProgress.MilestonesReached) CurrentProgress.MilestonesReached.emplace();
    CurrentPageIndex = CurrentStory ? ChooseFirstPage(*CurrentStory, load->SavedProgress, load->InitialPageIndex)
                                    : load->InitialPageIndex;
    // Observers made in this same frame see the new state with the others.
    StartCoroutine(RefreshNextFrame(this));
  } else if (Flux::Is<STORYPLAYER_FINISH_LOAD_REQ_RES>(action)) {
    CurrentState = State::WaitingForFirstPageToLoad;
    EmitChanges();
  } else if (Flux::Is<STORYPLAYER_FINISH_LOAD_FIRST_PAGE>(action)) {
    CurrentState = State::Page;
    RestoreCameraSize();
    EmitChanges(std::make_shared<FirstPageLoaded>());
  } else if (auto byIndex = Flux::As<STORYPLAYER_START_LOAD_PAGE>(action)) {
    RequestPage(byIndex->PageIndex);
  } else if (auto byId = Flux::As<STORYPLAYER_START_LOAD_PAGE_BY_ID>(action)) {
    if (!CurrentStory) return;
    const auto& pages = CurrentStory->Pages;
    const auto page = std::find_if(pages.begin(), pages.end(), [&](const StoryPage& p) { return p.Id == byId->PageID; });
    if (page == pages.end()) return;
    // The page's own Index is passed on, while PageAt looks up by position, so the two must agree
    // in the story.
    RequestPage(page->Index);
  } else if (Flux::Is<STORYPLAYER_FINISH_LOAD_PAGE>(action)) {
    CurrentState = State::Page;
    RestoreCameraSize();
    // Recorded before the event goes out, so observers already find the page visited. The first
    // page's load does not pass here.
    VisitedPagesBreadcrumb.push_back(CurrentPageIndex);
    if (CurrentPageIndex == PreviousPageIndex)
      EmitChanges(std::make_shared<PageRefreshed>(CurrentPageIndex));
    else
      EmitChanges(std::make_shared<PageChanged>(PreviousPageIndex, CurrentPageIndex));
  } else if (Flux::Is<STORYPLAYER_EXIT_STORY>(action)) {
    CurrentState = State::Exit;
    EmitChanges();
  } else if (auto milestone = Flux::As<STORYPROGRESS_REACHED_MILESTONE_PAGE>(action)) {
    // AddMilestone does not look for duplicates, so this test keeps a revisited milestone page
    // from being listed twice. No refresh follows.
    if (!CurrentProgress.ReachedMilestone(milestone->Milestone)) CurrentProgress.AddMilestone(milestone->Milestone);
  }
}

}  // namespace vta
