// The sample story's brick breaker is a young child's game: played with a finger that follows the ball
// late and slowly, never aiming, it is won within three minutes: the field is seen cleared and the story
// goes on.

#include <gtest/gtest.h>

#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "tests/roads/story/StoryRoad.h"

namespace vta::test {
namespace {

class BrickBreakerRoad : public StoryRoad {};

TEST_F(BrickBreakerRoad, AYoungChildWinsItWithinThreeMinutes) {
  Road& road = Start();
  ASSERT_TRUE(OpenStoryFromTheShelf(road));
  // To the brick breaker: the pages before it read, their games played.
  int index = 0;
  for (;; ++index) {
    ASSERT_TRUE(UntilPageShown(road, index));
    const StoryPage& page = Navigation()->CurrentStory->Pages[static_cast<size_t>(index)];
    if (page.GameType == StoryGameKind::Arkanoid) break;
    if (!page.IsGame()) {
      ASSERT_TRUE(TapNavigation(road, StoryActionType::GoToNextPage));
      continue;
    }
    road.Seconds(1);
    ASSERT_TRUE(PlayToAWin(road, page.GameType)) << page.ToString();
    if (page.GameType == StoryGameKind::DrawingActivity) {
      const StoryElementRenderer* star = StoryPageRenderer::CurrentPageRenderer()->GetElementRenderer("done-star");
      ASSERT_NE(star, nullptr);
      ASSERT_TRUE(road.Tap(star->GetTransform().Path()));
    }
  }
  road.Seconds(1);
  ASSERT_TRUE(PlayBrickBreakerLikeAYoungChild(road, 180));
  // The won game turns the page.
  EXPECT_TRUE(UntilPageShown(road, index + 1));
}

}  // namespace
}  // namespace vta::test
