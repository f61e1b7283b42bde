// The story renderer over the navigation store: pages built behind the loading screen, the shared
// buttons and their rules, music between pages, the page background's size, milestone elements and the
// game seam. The loaders' part is played by the test, which reports loads finished.

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "framework/Toolkit/extensions/LayoutRectExtension.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "storyplayer/audio/StoryAudioResourcePlayer.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/navigation/STORYPLAYER_LOAD_STORY.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/navigation/StoryPlayerActions.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/pages/StoryPageLoadingRenderer.h"
#include "storyplayer/pages/StoryRenderer.h"
#include "storyplayer/pages/StoryStage.h"
#include "tests/storyplayer/StoryTestScene.h"
#include "tests/storyplayer/games/FakeStoryGame.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

using State = StoryNavigationStore::State;

class StoryPagesTest : public StoryStageFixture {
 protected:
  void SetUp() override {
    StoryStageFixture::SetUp();
    RegisterFakeStoryGame(Eng().Templates());
  }
  void TearDown() override {
    engine::Screen::SetResolution(1920, 1080);
    StoryStageFixture::TearDown();
  }

  // A story of `pages` pages (JSON objects), buttons 100 pixels wide, a click sound.
  std::shared_ptr<Story> MakeStory(const std::string& pages, const std::string& extra = "") {
    auto story = std::make_shared<Story>(ReadStory(R"({"Name":"Test","NextButton":{"URL":"b"},"PreviousButton":{"URL":"b"},
        "CloseButton":{"URL":"b"},"ButtonClickSound":{"URL":"click"})" + extra + R"(,"Pages":)" + pages + "}"));
    for (StoryImageResource* button : {&story->NextButton, &story->PreviousButton, &story->CloseButton})
      *button = LoadedPicture(100, 60);
    story->ButtonClickSound = LoadedSound("click");
    story->ButtonClickSound.PreventTransitionSoundCut = true;
    return story;
  }
  // The names of the shared buttons' pictures on the shown page, by their action.
  std::vector<StoryActionType> Buttons() {
    std::vector<StoryActionType> out;
    for (StoryElementRenderer* button : Shown()->NavigationRenderers()) out.push_back(button->Element.OnTapAction.Type);
    return out;
  }
  void TapButton(StoryActionType type) {
    for (StoryElementRenderer* button : Shown()->NavigationRenderers())
      if (button->Element.OnTapAction.Type == type) return Tap(button->GetTransform().Path());
    FAIL() << "no such button";
  }

};

TEST_F(StoryPagesTest, TheStoryReadsPageByPageDrivenByTaps) {
  Start(MakeStory(R"([{"Name":"one"},{"Name":"two"},{"Name":"three"}])"));
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->Object().Name(), "Page 0");
  EXPECT_FALSE(stage.Loading->LoadingContainer->ActiveSelf());
  // Close first, then Next; no Previous on page 0.
  EXPECT_EQ(Buttons(), (std::vector{StoryActionType::ExitStory, StoryActionType::GoToNextPage}));

  TapButton(StoryActionType::GoToNextPage);
  EXPECT_EQ(Store().CurrentPageIndex, 1);
  // The click sound plays on the persistent player while the next page is built.
  EXPECT_TRUE(stage.Sounds->Source->IsPlaying());
  FinishPageLoad();
  EXPECT_EQ(Shown()->Object().Name(), "Page 1");
  EXPECT_EQ(Buttons(), (std::vector{StoryActionType::ExitStory, StoryActionType::GoToNextPage,
                                    StoryActionType::GoToPreviousPage}));

  TapButton(StoryActionType::GoToNextPage);
  FinishPageLoad();
  // The last page has no Next button.
  EXPECT_EQ(Buttons(), (std::vector{StoryActionType::ExitStory, StoryActionType::GoToPreviousPage}));

  TapButton(StoryActionType::GoToPreviousPage);
  FinishPageLoad();
  EXPECT_EQ(Shown()->Object().Name(), "Page 1");
  // One page object at a time.
  EXPECT_EQ(stage.PageContainer->ChildCount(), 1u);

  TapButton(StoryActionType::ExitStory);
  EXPECT_EQ(Store().CurrentState, State::Exit);
}

TEST_F(StoryPagesTest, ButtonsSitInTheirCornersAndFollowThePagesFlags) {
  Start(MakeStory(R"([{"ShowCloseButton":false},{"ShowNextButton":false,"ShowPreviousButton":false}])"));
  EXPECT_EQ(Buttons(), (std::vector{StoryActionType::GoToNextPage}));
  // The buttons' rectangle, in front of any game, lies on screen where the page does.
  const auto* pageCanvas = stage.Canvas->GetComponent<engine::Canvas>();
  const auto* overlayCanvas = stage.OverlayCanvas->GetComponent<engine::Canvas>();
  const engine::Rect page = LayoutRectExtension::GetScreenRect(*stage.PageContainer, *pageCanvas);
  const engine::Rect buttons = LayoutRectExtension::GetScreenRect(*stage.NavigationContainer, *overlayCanvas);
  EXPECT_NEAR(page.x, buttons.x, 0.5f);
  EXPECT_NEAR(page.y, buttons.y, 0.5f);
  EXPECT_NEAR(page.width, buttons.width, 0.5f);
  EXPECT_NEAR(page.height, buttons.height, 0.5f);
  // Half the picture's width (50) + 20 from the bottom-right corner.
  const engine::Vector3 corner = stage.NavigationContainer->GetWorldCorners()[3];
  const engine::Vector3 next = Shown()->NavigationRenderers()[0]->GetTransform().Position();
  EXPECT_NEAR(corner.x - next.x, 70, 0.01f);
  EXPECT_NEAR(next.y - corner.y, 70, 0.01f);
  TapButton(StoryActionType::GoToNextPage);
  FinishPageLoad();
  EXPECT_EQ(Buttons(), (std::vector{StoryActionType::ExitStory}));
}

// Says the navigation buttons start hidden.
class HiddenButtons : public StoryPlayerDefaultDelegate {
 public:
  bool ShouldPageNavigationButtonsStartHidden(const StoryPage&) override { return true; }
};

TEST_F(StoryPagesTest, HiddenNavigationKeepsCloseVisible) {
  context->PageRendererDelegate = std::make_shared<HiddenButtons>();
  Start(MakeStory(R"([{},{},{}])"));
  StoryAction::GoToNextPage().Perform();
  FinishPageLoad();
  for (StoryElementRenderer* button : Shown()->NavigationRenderers())
    EXPECT_EQ(button->GetTransform().LocalScale().x, button->Element.OnTapAction.Type == StoryActionType::ExitStory ? 1 : 0);
  Shown()->ShowAllNavigationElements();
  TickSeconds(0.5f);
  for (StoryElementRenderer* button : Shown()->NavigationRenderers())
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1);
}

TEST_F(StoryPagesTest, TheBackgroundCoversWideScreens) {
  struct Case {
    int width, height;
    engine::Vector2 size;
  } cases[] = {{2400, 1080, {2436, 1125}}, {1920, 1080, {1920, 1080}}};
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.width, c.height);
    Story story = ReadStory(R"({"Pages":[{"BackgroundImage":{"URL":"bg"}}]})");
    story.Pages[0].BackgroundImage = LoadedPicture(1920, 1080);
    StoryPageRenderer& page = RenderPageOf(story, 0);
    auto* background = dynamic_cast<engine::RectTransform*>(page.GetTransform().Find("Background"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->Size(), c.size) << c.width;
    engine::Destroy(&page.Object());
  }
}

TEST_F(StoryPagesTest, StoryMusicGoesOnUntilAPageHasItsOwn) {
  auto story = MakeStory(R"([{},{},{"BackgroundMusic":{"URL":"page"}}])", R"(,"BackgroundMusic":{"URL":"story"})");
  story->BackgroundMusic = LoadedSound("story", 0.8f);
  story->Pages[2].BackgroundMusic = LoadedSound("page", 0.5f);
  Start(story);
  engine::AudioSource& source = *stage.Music->Source;
  ASSERT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.clip, story->BackgroundMusic.Clip);
  EXPECT_FLOAT_EQ(source.Volume(), 0.8f);
  const float playedBefore = source.Time();

  StoryAction::GoToNextPage().Perform();
  FinishPageLoad();
  // Not restarted on the second page.
  EXPECT_EQ(source.clip, story->BackgroundMusic.Clip);
  EXPECT_GT(source.Time(), playedBefore);

  StoryAction::GoToNextPage().Perform();
  TickSeconds(0.4f);
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_PAGE>());
  // The loading screen is fully visible: the page is built and the story music fades out over 0.3 s.
  TickSeconds(0.15f);
  EXPECT_EQ(source.clip, story->BackgroundMusic.Clip);
  EXPECT_LT(source.Volume(), 0.8f);
  TickSeconds(0.3f);
  EXPECT_EQ(source.clip, story->Pages[2].BackgroundMusic.Clip);
  TickSeconds(0.4f);
  EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
}

TEST_F(StoryPagesTest, MilestoneElementsShowByTheProgress) {
  const std::string pages = R"([{"Elements":[
      {"Id":"after","ShowOnlyIfMilestoneReached":true,"MilestonePageToReach":{"PageIndex":2}},
      {"Id":"before","HideIfMilestoneReached":true,"MilestonePageToReach":{"PageIndex":2}},
      {"Id":"always"}]},{},{}])";
  StoryProgress reached = StoryProgress::Empty();
  reached.AddMilestone(2);
  struct Case {
    StoryProgress progress;
    std::vector<std::string> shown;
  } cases[] = {{StoryProgress::Empty(), {"before", "always"}}, {reached, {"after", "always"}}};
  const std::shared_ptr<Story> story = MakeStory(pages);
  for (const Case& c : cases) {
    Store().CurrentProgress = c.progress;
    StoryPageRenderer& page = RenderPageOf(*story, 0);
    std::vector<std::string> shown;
    for (StoryElementRenderer* element : page.ElementRenderers()) shown.push_back(element->Element.Id);
    EXPECT_EQ(shown, c.shown);
    engine::Destroy(&page.Object());
  }
}

TEST_F(StoryPagesTest, AWonGameMovesOnAndALostOnePerformsItsAction) {
  Start(MakeStory(R"([{},{"Type":1,"GameType":8,"WhacGame":{"Lost":{"Type":6}}},{}])"));
  StoryAction::GoToNextPage().Perform();
  FinishPageLoad();
  ASSERT_NE(Shown(), nullptr);
  engine::SceneObject* game = Shown()->GameRoot();
  ASSERT_NE(game, nullptr);
  const engine::Ref<engine::SceneObject> firstGame(game);
  auto* asset = game->GetComponent<FakeGame>();
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->calls, (std::vector<std::string>{"init", "start"}));
  // A root of its own, in front of the page.
  EXPECT_EQ(game->GetTransform().Parent(), nullptr);
  EXPECT_FLOAT_EQ(game->GetTransform().Position().z, 2);

  // While the game shows extra information the navigation buttons are out of the way.
  asset->m_extraShown();
  TickSeconds(0.5f);
  for (StoryElementRenderer* button : Shown()->NavigationRenderers()) EXPECT_EQ(button->GetTransform().LocalScale().x, 0);
  asset->m_extraHidden();
  TickSeconds(0.5f);
  for (StoryElementRenderer* button : Shown()->NavigationRenderers())
    EXPECT_FLOAT_EQ(button->GetTransform().LocalScale().x, 1);

  // Lost: the section's action (reload) 1.5 s later.
  asset->m_lost();
  TickSeconds(1.4f);
  EXPECT_EQ(Store().CurrentState, State::Page);
  TickSeconds(0.2f);
  EXPECT_EQ(Store().CurrentState, State::Loading);
  EXPECT_EQ(Store().CurrentPageIndex, 1);
  FinishPageLoad();
  // The reload destroyed the old game and hosts a new one.
  EXPECT_EQ(firstGame.Get(), nullptr);
  ASSERT_NE(Shown()->GameRoot(), nullptr);
  asset = Shown()->GameRoot()->GetComponent<FakeGame>();

  asset->m_won();
  TickSeconds(1.4f);
  EXPECT_EQ(Store().CurrentState, State::Page);
  TickSeconds(0.2f);
  EXPECT_EQ(Store().CurrentPageIndex, 2);
}

TEST_F(StoryPagesTest, TheBackKeyLeavesTheStory) {
  Start(MakeStory(R"([{}])"));
  engine::Input::PressKey(engine::KeyCode::Escape);
  TickFrames(2);
  EXPECT_EQ(Store().CurrentState, State::Exit);
}

}  // namespace
}  // namespace vta::test
