// The navigation store's state machine driven through its actions and StoryAction::Perform, with the
// progress notifier recording milestones.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/device/playback/FullScreenMovie.h"
#include "engine/device/playback/MoviePlayer.h"
#include "engine/device/system/Application.h"
#include "engine/io/Settings.h"
#include "engine/media/drawing/Camera.h"
#include "storyplayer/navigation/STORYPLAYER_LOAD_STORY.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/navigation/StoryPlayerActions.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/navigation/StoryProgressNotifier.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using State = StoryNavigationStore::State;

// Records what the store asks and can stop either question.
class RecordingDelegate : public IStoryNavigationDelegate {
 public:
  // The page is recorded before the answer is given, so askedPages also holds pages the delegate
  // refused or the store dropped.
  StoryNavigationDelegateResponse WillStartLoadingPage(int pageIndex) override {
    askedPages.push_back(pageIndex);
    return stopPages ? StoryNavigationDelegateResponse::Stop : StoryNavigationDelegateResponse::Proceed;
  }
  StoryNavigationDelegateResponse WillPerformAction(const StoryAction& action) override {
    askedActions.push_back(action.Type);
    return stopActions ? StoryNavigationDelegateResponse::Stop : StoryNavigationDelegateResponse::Proceed;
  }
  std::vector<int> askedPages;
  std::vector<StoryActionType> askedActions;
  bool stopPages = false;
  bool stopActions = false;
};

// Keeps each event in arrival order so a test can look at the last one. The entry can be null: the
// refresh after a story load carries no event.
class Observer : public Flux::FluxStoreRenderer<StoryNavigationStore> {
 public:
  void Refresh(Flux::EventPtr event) override { events.push_back(event); }
  std::vector<Flux::EventPtr> events;
};

// Six pages p0..p5; pages 2 and 4 are milestones.
std::shared_ptr<Story> SixPages() {
  return std::make_shared<Story>(engine::JsonUtility::FromJson<Story>(
      R"({"Pages":[{"Id":"p0"},{"Id":"p1"},{"Id":"p2","IsMilestone":true},{"Id":"p3"},
                   {"Id":"p4","IsMilestone":true},{"Id":"p5"}]})"));
}

// The order of the given pages is kept as the order of adding, which lets a case pass {5, 2} to
// show that order doesn't decide the first page.
StoryProgress Milestones(std::vector<int> pages) {
  StoryProgress progress = StoryProgress::Empty();
  for (int page : pages) progress.AddMilestone(page);
  return progress;
}

class StoryNavigationTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto context = std::make_shared<StoryPlayContext>();
    context->NavigationDelegate = delegate;
    // Called for pages requested after start-up; opening the first page leaves the list empty.
    context->EventHandler->OnPageStartedLoading = [this](int page) { started.push_back(page); };
    context->EventHandler->OnOpenAr = [this] { ++openedAr; };
    StoryPlayContext::SetCurrent(context);
    camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->Object().SetTag("MainCamera");
    // The size the store is expected to remember and put back when the first page is shown.
    camera->orthographicSize = 5.4f;
    observer = engine::SceneObject::Create("Observer")->AddComponent<Observer>();
    engine::SceneObject::Create("Notifier")->AddComponent<StoryProgressNotifier>();
    // One frame passes with the observer and notifier in the scene before a test dispatches
    // anything.
    TickFrames(1);
  }
  void TearDown() override {
    // The handlers in the context capture this fixture, so the context is dropped before the
    // fixture goes away.
    StoryPlayContext::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }

  StoryNavigationStore& Store() { return *StoryNavigationStore::Instance(); }
  void Dispatch(Flux::ActionPtr action) { StoryPlayerDispatcher::Instance().Dispatch(action); }

  // Loads the story and finishes the start-up loads, so page `first` is shown.
  void Open(StoryProgress progress = StoryProgress::Empty(), int initialPage = 0) {
    // The three actions must come in this order, as each moves the store one state on: required
    // resources, first page, then Page. The frame in between lets the delayed refresh after the
    // load arrive before the later events.
    Dispatch(std::make_shared<STORYPLAYER_LOAD_STORY>(SixPages(), initialPage, std::move(progress)));
    TickFrames(1);
    Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_REQ_RES>());
    Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_FIRST_PAGE>());
  }
  // Stands in for the page loader. Until it is called the store stays in Loading and drops further
  // page requests.
  void FinishPage() { Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_PAGE>()); }

  // Shared with the context, so a test can flip the stop flags in the middle of a story and the
  // store obeys at its next question.
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::vector<int> started;
  int openedAr = 0;
  engine::Camera* camera = nullptr;
  Observer* observer = nullptr;
};

TEST_F(StoryNavigationTest, TheFirstPageComesFromThePayloadTheMilestonesOrZero) {
  struct Case {
    std::vector<int> milestones;
    bool ignoreMilestones;
    int initialPage;
    int opened;
  };
  // Eight pages make 7 the last valid index, so 8 is the first one out of range. An initial page
  // above 0 wins over milestones (3 beats 5), while 0 means none was asked for. Otherwise the
  // highest milestone counts, whatever its position. An invalid value gives page 0 and doesn't
  // fall back to the next best: {2, 8} opens 0, not 2, and so does initial page 8 with milestone
  // 2.
  Story story;
  story.Pages.resize(8);
  // A page beyond the story's last (a damaged or outdated progress) counts as none.
  for (const Case& c : {Case{{2, 5}, false, 0, 5}, Case{{2, 5}, true, 0, 0}, Case{{2, 5}, false, 3, 3},
                        Case{{5, 2}, false, 0, 5}, Case{{}, false, 0, 0}, Case{{2, 8}, false, 0, 0},
                        Case{{2, 900000}, false, 0, 0}, Case{{2}, false, 8, 0}}) {
    story.IgnoreLastMilestonePage = c.ignoreMilestones;
    EXPECT_EQ(StoryNavigationStore::ChooseFirstPage(story, Milestones(c.milestones), c.initialPage), c.opened);
  }
  // A progress without a list counts as one without milestones.
  EXPECT_EQ(StoryProgress().LastMilestoneReached().PageIndex, StoryMilestone::NoMilestone.PageIndex);
  // A default-constructed progress differs from Empty() in having no list, so both queries have to
  // cope with that.
  EXPECT_FALSE(StoryProgress().ReachedMilestone(0));
}

TEST_F(StoryNavigationTest, StartUpRunsThroughItsStatesAndRefreshesOneFrameAfterTheLoad) {
  EXPECT_EQ(Store().CurrentState, State::WaitingForStory);
  EXPECT_FLOAT_EQ(Store().CameraOrthographicSize, 5.4f);
  // Drops whatever arrived during set-up, so the count below covers this load alone.
  observer->events.clear();

  Dispatch(std::make_shared<STORYPLAYER_LOAD_STORY>(SixPages(), 0, Milestones({2})));
  EXPECT_EQ(Store().CurrentState, State::WaitingForRequiredResourcesToLoad);
  // The page is chosen as soon as the story is loaded, here from milestone 2, although it isn't
  // shown until two more actions have arrived.
  EXPECT_EQ(Store().CurrentPageIndex, 2);
  EXPECT_TRUE(observer->events.empty());
  TickFrames(1);
  ASSERT_EQ(observer->events.size(), 1u);
  EXPECT_EQ(observer->events[0], nullptr);

  Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_REQ_RES>());
  EXPECT_EQ(Store().CurrentState, State::WaitingForFirstPageToLoad);
  camera->orthographicSize = 9.0f;  // a game page changed it
  Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_FIRST_PAGE>());
  EXPECT_EQ(Store().CurrentState, State::Page);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5.4f);
  EXPECT_TRUE(Flux::Is<FirstPageLoaded>(observer->events.back()));
  // The opening page isn't entered in the breadcrumb, and with no page before it there is no
  // previous page either.
  EXPECT_TRUE(Store().VisitedPagesBreadcrumb.empty());
  EXPECT_EQ(Store().PreviousPage(), nullptr);
  // Page requests before the first page is shown are dropped.
  EXPECT_TRUE(started.empty());
}

TEST_F(StoryNavigationTest, PageRequestsAreGuardedByRangeStateAndDelegate) {
  Open();
  struct Step {
    StoryAction action;
    bool finish;  // the page loader reports the load done afterwards
    State state;
    int current;
    int previous;
  };
  // Holds both an index and an id; the step below lands on page 4, so the id wins over index 3.
  StoryAction byIdBesideIndex = engine::JsonUtility::FromJson<StoryAction>(
      R"({"Type":1,"Page":3,"ToPage":{"PageId":"p4"}})");
  StoryAction unknownId = engine::JsonUtility::FromJson<StoryAction>(R"({"Type":1,"ToPage":{"PageId":"nope"}})");
  StoryAction noTarget = engine::JsonUtility::FromJson<StoryAction>(R"({"Type":1})");
  const std::vector<Step> steps = {
      {StoryAction::GoToPreviousPage(), false, State::Page, 0, -1},  // before the first page
      {StoryAction::GoToNextPage(), false, State::Loading, 1, 0},
      {StoryAction::GoToNextPage(), true, State::Page, 1, 0},  // second tap while loading: dropped
      {byIdBesideIndex, true, State::Page, 4, 1},
      {StoryAction::GoToPage(9), false, State::Page, 4, 1},
      {unknownId, false, State::Page, 4, 1},
      {noTarget, false, State::Page, 4, 1},
      {StoryAction::GoToPage(5), true, State::Page, 5, 4},
      {StoryAction::GoToNextPage(), false, State::Page, 5, 4},  // after the last page
      {StoryAction::ReloadPage(), false, State::Loading, 5, 5},
  };
  // The steps share one story, each starting where the last one ended. The index moves when the
  // request is accepted, not when loading ends: after the first Next the state is Loading, yet
  // current is already 1 and previous 0.
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].action.Perform();
    if (steps[i].finish) FinishPage();
    EXPECT_EQ(Store().CurrentState, steps[i].state) << "step " << i;
    EXPECT_EQ(Store().CurrentPageIndex, steps[i].current) << "step " << i;
    EXPECT_EQ(Store().PreviousPageIndex, steps[i].previous) << "step " << i;
  }
  EXPECT_EQ(started, (std::vector<int>{1, 4, 5, 5}));
  // The delegate heard of every page request, also of the dropped ones (not of an id without a page).
  EXPECT_EQ(delegate->askedPages, (std::vector<int>{-1, 1, 2, 4, 9, 5, 6, 5}));
  // The action question comes first and is asked for all ten steps, including the two that never
  // name a page and so are missing from askedPages.
  EXPECT_EQ(delegate->askedActions.size(), steps.size());

  // Ends the reload that the last step left in Loading. As it stays on the same page, the observer
  // gets PageRefreshed instead of PageChanged, and 5 enters the breadcrumb a second time.
  FinishPage();
  const auto refreshed = Flux::As<PageRefreshed>(observer->events.back());
  ASSERT_NE(refreshed, nullptr);
  EXPECT_EQ(refreshed->CurrentPageIndex, 5);
  EXPECT_EQ(Store().VisitedPagesBreadcrumb, (std::vector<int>{1, 4, 5, 5}));
  EXPECT_TRUE(Store().WasPageVisited(4));
  // Page 0 was shown but doesn't count as visited, because visits are read from pages loaded after
  // the opening one.
  EXPECT_FALSE(Store().WasPageVisited(0));
  EXPECT_EQ(Store().PreviousPage()->Id, "p5");
}

TEST_F(StoryNavigationTest, APageChangeReportsBothIndices) {
  Open();
  StoryAction::GoToPage(3).Perform();
  FinishPage();
  const auto changed = Flux::As<PageChanged>(observer->events.back());
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(changed->PreviousPageIndex, 0);
  EXPECT_EQ(changed->CurrentPageIndex, 3);
  EXPECT_EQ(Store().CurrentPage()->Id, "p3");
}

TEST_F(StoryNavigationTest, TheDelegateCanStopActionsAndPageLoads) {
  Open();
  // A refused action ends before the page question, hence the empty askedPages. Performing it with
  // ignoreDelegate skips the refusal and page 1 starts loading.
  delegate->stopActions = true;
  StoryAction::GoToNextPage().Perform();
  EXPECT_TRUE(delegate->askedPages.empty());
  StoryAction::GoToNextPage().Perform(/*ignoreDelegate=*/true);
  EXPECT_EQ(Store().CurrentPageIndex, 1);

  // The store must be back in Page first; in Loading the next request would be dropped anyway and
  // prove nothing about the delegate.
  FinishPage();
  delegate->stopActions = false;
  delegate->stopPages = true;
  StoryAction::GoToNextPage().Perform();
  EXPECT_EQ(Store().CurrentState, State::Page);
  EXPECT_EQ(Store().CurrentPageIndex, 1);
  EXPECT_EQ(started, (std::vector<int>{1}));
}

TEST_F(StoryNavigationTest, MilestonesAreAddedOnceAndNeverByAReload) {
  // Opening on page 2 already records it as a milestone. The reload and the later return to 2 add
  // nothing, 4 is added once, and 3 is no milestone, which leaves {2}, {4}.
  Open(Milestones({}), 2);
  EXPECT_EQ(Store().CurrentProgress.MilestonesReached, (std::vector<StoryMilestone>{{2}}));
  StoryAction::ReloadPage().Perform();
  FinishPage();
  StoryAction::GoToPage(4).Perform();
  FinishPage();
  StoryAction::GoToPage(2).Perform();
  FinishPage();
  StoryAction::GoToPage(3).Perform();
  FinishPage();
  EXPECT_EQ(Store().CurrentProgress.MilestonesReached, (std::vector<StoryMilestone>{{2}, {4}}));
}

TEST_F(StoryNavigationTest, ExitEndsThePlayFromAnyStateAndOtherActionsReachTheHost) {
  // Milestone 4 makes the story open on page 4, so Next starts loading page 5 and the exit comes
  // in the middle of that load.
  Open(Milestones({4}));
  StoryAction::GoToNextPage().Perform();
  ASSERT_EQ(Store().CurrentState, State::Loading);
  StoryAction::ExitStory().Perform();
  EXPECT_EQ(Store().CurrentState, State::Exit);
  EXPECT_EQ(Store().CurrentProgress.MilestonesReached, (std::vector<StoryMilestone>{{4}}));
  // Page requests after leaving are dropped.
  StoryAction::GoToPage(1).Perform();
  EXPECT_EQ(Store().CurrentState, State::Exit);

  StoryAction::Of(StoryActionType::OpenAr).Perform();
  EXPECT_EQ(openedAr, 1);
  // Empties the list so the check below sees just what the video action does.
  engine::Application::ClearOpenedURLs();
  StoryAction video;
  video.Type = StoryActionType::OpenVideo;
  video.VideoURL = "https://videos.example/sun.mp4";
  // Has to be set before the action is performed, since that is when the player opens the clip.
  engine::Settings::Set("movie.scripted", "true");  // no decoder for the address here
  video.Perform();
  // The clip plays in the full-screen movie player over the story: nothing leaves the app.
  EXPECT_TRUE(engine::Application::OpenedURLs().empty());
  ASSERT_NE(engine::FullScreenMovie::Current(), nullptr);
  EXPECT_EQ(engine::FullScreenMovie::Current()->Player()->FileName, "https://videos.example/sun.mp4");
  engine::FullScreenMovie::Current()->Close();
  EXPECT_EQ(engine::FullScreenMovie::Current(), nullptr);
  StoryAction::None().Perform();
  // Only the Next before the exit started a load; the request for page 1 and the None action added
  // nothing.
  EXPECT_EQ(started, (std::vector<int>{5}));
}

}  // namespace
}  // namespace vta::test
