// The sample story's shared buttons (Next, Previous, Close) are large enough for a child's finger: at
// least 48 dp on the phone's screen, on the pages that show them, in each reading direction.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/device/screen/Screen.h"
#include "engine/ui/RectTransformUtility.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "tests/roads/story/StoryRoad.h"

namespace vta::test {
namespace {

class StoryButtonsRoad : public StoryRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  // The page's shared button with that action is shown at least 48 dp on its smaller side.
  static Result LargeEnough(StoryActionType action) {
    const StoryPageRenderer* page = StoryPageRenderer::CurrentPageRenderer();
    if (!page) return ::testing::AssertionFailure() << "no page";
    const float least = 48.0f * engine::Screen::Dpi() / 160.0f;
    for (const StoryElementRenderer* button : page->NavigationRenderers()) {
      if (button->Element.OnTapAction.Type != action) continue;
      const engine::Rect shown = engine::RectTransformUtility::ScreenRectOf(button->Object());
      if (std::min(shown.width, shown.height) + 0.5f < least)
        return ::testing::AssertionFailure() << ToString(action) << " is " << shown.width << "x" << shown.height
                                             << " px, under 48 dp (" << least << " px)";
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the page has no " << ToString(action) << " button";
  }
};

TEST_P(StoryButtonsRoad, NextPreviousAndCloseAreAtLeast48Dp) {
  RoadOptions options;
  options.language = GetParam();
  Road& road = Start(options);
  ASSERT_TRUE(OpenStoryFromTheShelf(road));
  ASSERT_TRUE(UntilPageShown(road, 0));
  EXPECT_TRUE(LargeEnough(StoryActionType::GoToNextPage));
  EXPECT_TRUE(LargeEnough(StoryActionType::ExitStory));
  ASSERT_TRUE(TapNavigation(road, StoryActionType::GoToNextPage));
  ASSERT_TRUE(UntilPageShown(road, 1));
  EXPECT_TRUE(LargeEnough(StoryActionType::GoToPreviousPage));
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(TapNavigation(road, StoryActionType::ExitStory));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
}

INSTANTIATE_TEST_SUITE_P(Languages, StoryButtonsRoad, ::testing::Values("en", "he"));

}  // namespace
}  // namespace vta::test
