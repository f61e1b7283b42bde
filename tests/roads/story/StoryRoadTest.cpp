// The sample story as a child reads it: opened from the play room's shelf, read page by page with Next,
// every game page played to its end by touch alone, a page back with Previous, and Close back to the play
// room; reopened, and after the app is opened again, it offers the page the child had reached.

#include <gtest/gtest.h>

#include <string>

#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "tests/roads/story/StoryRoad.h"
#include "tests/support/road/FrameChecks.h"
#include "tests/support/road/RoadSteps.h"

namespace vta::test {
namespace {

// In each of the app's reading directions.
class StoryRoadTest : public StoryRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(StoryRoadTest, TheSampleStoryIsReadToItsLastPageWithEveryGamePlayed) {
  RoadOptions options;
  options.language = GetParam();
  Road& road = Start(options);
  ASSERT_TRUE(OpenStoryFromTheShelf(road));
  ASSERT_TRUE(UntilPageShown(road, 0));
  const int pages = Navigation()->CurrentStory->NumberOfPages();
  const int lastMilestone = LastMilestonePage();
  ASSERT_GT(lastMilestone, 0);
  for (int index = 0; index < pages; ++index) {
    SCOPED_TRACE("page " + std::to_string(index));
    ASSERT_TRUE(UntilPageShown(road, index));
    const StoryPage& page = Navigation()->CurrentStory->Pages[static_cast<size_t>(index)];
    // A page of the story is looked at once its entrances have played.
    if (!page.IsGame()) road.Seconds(3);
    EXPECT_SCREEN_OK(road);
    EXPECT_TRUE(ElementsOnScreen());
    if (index < 2) {
      EXPECT_TRUE(BackgroundDrawnOnce(road));  // the first pages' skies are gradients
    }
    // The story's characters are seen as their pictures where their pages show them.
    for (const char* character : {"moon", "stars", "owl"}) {
      const StoryElementRenderer* element = StoryPageRenderer::CurrentPageRenderer()->GetElementRenderer(character);
      if (!element) continue;
      const auto frame = road.Picture();
      ASSERT_TRUE(frame);
      EXPECT_TRUE(frame::PictureShown(road, *frame, element->GetTransform().Path(), character));
    }
    if (index == 0) {
      // A touch on the moon plays its effects: it grows, and shrinks back when the finger lifts.
      const StoryElementRenderer* moon = StoryPageRenderer::CurrentPageRenderer()->GetElementRenderer("moon");
      ASSERT_NE(moon, nullptr);
      ASSERT_TRUE(road.Press(moon->GetTransform().Path()));
      road.Seconds(0.3f);
      EXPECT_GT(moon->GetTransform().LocalScale().x, 1.3f);
      road.Release();
      road.Seconds(0.4f);
      EXPECT_NEAR(moon->GetTransform().LocalScale().x, 1.0f, 0.01f);
    }
    if (page.IsGame()) {
      road.Seconds(1);
      EXPECT_TRUE(ShowsItsBoard(road)) << page.ToString();
      if (page.GameType == StoryGameKind::Arkanoid) {
        // A lost game takes the section's action: the page starts again.
        ASSERT_TRUE(LoseTheBrickBreaker(road));
        ASSERT_TRUE(road.Until("the page reloads", [] {
          return Navigation()->CurrentState == StoryNavigationStore::State::Loading;
        }, 5));
        ASSERT_TRUE(UntilPageShown(road, index));
        ASSERT_EQ(Navigation()->VisitedPagesBreadcrumb.back(), index);
      }
      ASSERT_TRUE(PlayToAWin(road, page.GameType)) << page.ToString();
      // A won game turns the page by itself; the colouring page has no goal: its star, kept in front of
      // the picture, turns the page when the child is done.
      if (page.GameType != StoryGameKind::DrawingActivity) continue;
      const StoryElementRenderer* star = StoryPageRenderer::CurrentPageRenderer()->GetElementRenderer("done-star");
      ASSERT_NE(star, nullptr);
      ASSERT_TRUE(road.Tap(star->GetTransform().Path()));
      continue;
    }
    if (index + 1 < pages) {
      ASSERT_TRUE(TapNavigation(road, StoryActionType::GoToNextPage));
    }
  }
  ASSERT_TRUE(TapNavigation(road, StoryActionType::GoToPreviousPage));
  ASSERT_TRUE(UntilPageShown(road, pages - 2));
  ASSERT_TRUE(TapNavigation(road, StoryActionType::ExitStory));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));

  // Reopened from the shelf, the story starts at the last milestone the child reached; so it does when the
  // app is opened again (what was kept is read back from the child's saved progress).
  ASSERT_TRUE(OpenStoryFromTheShelf(road, false));
  EXPECT_TRUE(UntilPageShown(road, lastMilestone));
  Road& again = Restart();
  ASSERT_TRUE(again.Tap(steps::kMenu + "PlayRoomButton", 60));
  ASSERT_TRUE(OpenStoryFromTheShelf(again, false));
  EXPECT_TRUE(UntilPageShown(again, lastMilestone));
}

INSTANTIATE_TEST_SUITE_P(Languages, StoryRoadTest, ::testing::Values("en", "he"));

}  // namespace
}  // namespace vta::test
