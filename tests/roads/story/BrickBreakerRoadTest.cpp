// The sample story's brick breaker is a young child's game: its paddle is seen whole at either side, and
// played with a finger that follows the ball late and slowly, never aiming, it is won within three minutes:
// the field is seen cleared and the story goes on.

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/media/images/Texture2D.h"
#include "storygames/brickbreaker/ArkanoidPaddleRenderer.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/model/Story.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "tests/roads/story/StoryRoad.h"
#include "tests/support/road/FrameChecks.h"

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
  {
    // The paddle swept to either side stays in sight whole: the page's Previous and Next in the bottom
    // corners leave its ends uncovered.
    const ArkanoidPaddleRenderer* paddle = engine::FindObjectOfType<ArkanoidPaddleRenderer>();
    ASSERT_NE(paddle, nullptr);
    const std::string path = paddle->GetTransform().Path();
    float from = 960;
    for (const float to : {40.0f, 1880.0f}) {
      ASSERT_TRUE(road.Drag(engine::Vector2{from, 400}, engine::Vector2{to, 400}, 12));
      from = to;
      road.Seconds(0.3f);
      const auto shown = road.Picture();
      ASSERT_TRUE(shown);
      const frame::Region at = frame::Of(path);
      ASSERT_GT(at.width, 0);
      const bool left = to < 960;
      for (const StoryElementRenderer* button : StoryPageRenderer::CurrentPageRenderer()->NavigationRenderers()) {
        const frame::Region b = frame::Of(button->GetTransform().Path());
        EXPECT_TRUE(at.x + at.width <= b.x || b.x + b.width <= at.x || at.y + at.height <= b.y || b.y + b.height <= at.y)
            << button->Element.Id << " covers the paddle";
      }
      // Its end shows the paddle's own colour, as a stretch nearer its middle does.
      const frame::Region inner{at.x + at.width / 2 + (left ? -at.width / 4 : at.width / 8), at.y + at.height / 3, 30,
                                at.height / 3};
      const frame::Region end{left ? at.x + 14 : at.x + at.width - 44, at.y + at.height / 3, 30, at.height / 3};
      EXPECT_TRUE(frame::DrawnHere(road, *shown, end, frame::MostOf(*shown, inner), 0.8,
                                   left ? "the paddle's left end" : "the paddle's right end"));
    }
  }
  ASSERT_TRUE(PlayBrickBreakerLikeAYoungChild(road, 180));
  // The won game turns the page.
  EXPECT_TRUE(UntilPageShown(road, index + 1));
}

}  // namespace
}  // namespace vta::test
