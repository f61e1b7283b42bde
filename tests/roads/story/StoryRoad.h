#pragma once
// The story road's steps: the story opened from the play room's shelf as a child opens it, pages turned
// with the shared buttons, and each mini-game played by touch alone. The steps read the app's state to
// know where to touch (as a child looks at the screen); they change nothing but by input.

#include <string>

#include "storyplayer/model/Story.h"
#include "tests/support/road/Road.h"

namespace vta {
class StoryNavigationStore;
}

namespace vta::test {

class StoryRoad : public RoadTest {
 protected:
  using Result = ::testing::AssertionResult;

  // On a first start the parents' warning accepted and Play room in the main menu; then in the play room
  // the camera moved to the story shelf with the arrow keys and a tap on the shelf; until the story
  // scene is there.
  Result OpenStoryFromTheShelf(Road& road, bool firstStart = true);
  // Until the page is on screen: loaded, built and the loading screen gone.
  Result UntilPageShown(Road& road, int index, float seconds = 20);
  // A tap on the page's shared button with that action.
  Result TapNavigation(Road& road, StoryActionType action);
  // Every element of the page lies whole on the screen (a text that grew past the screen's edge is cut
  // for the child even when it fits its own box).
  Result ElementsOnScreen();
  // The game page's frame differs from the bare page (what the page's own camera draws) where the game
  // has its board.
  Result ShowsItsBoard(Road& road);
  // The page's background picture is drawn once across the page: down a column near the left edge, clear
  // of the page's elements, the colour changes by small steps, not by the jumps of a picture repeated.
  Result BackgroundDrawnOnce(Road& road);

  // Plays the game on screen to its end by touch; for the colouring page (no goal) colours a few regions.
  // The brick breaker is played by aiming each bounce at a brick that is left.
  Result PlayToAWin(Road& road, StoryGameKind kind);
  // Plays the brick breaker as a young child does (the finger late and slow after the ball, never aiming)
  // and wins it within `seconds`.
  Result PlayBrickBreakerLikeAYoungChild(Road& road, float seconds);
  // Lets the brick breaker's ball fall until every life is gone: the paddle kept out of the ball's way (a
  // still paddle may well catch it, and win).
  Result LoseTheBrickBreaker(Road& road);

  static StoryNavigationStore* Navigation();
  // The highest milestone page of the story (its page count when it has none).
  static int LastMilestonePage();

 private:
  Result PlayQuiz(Road& road);
  Result PlayCatch(Road& road);
  Result PlayColouring(Road& road);
  Result PlayBrickBreaker(Road& road);
  Result PlayCardPairs(Road& road);
  Result PlayTileSwap(Road& road);
  Result PlayJigsaw(Road& road);
  Result PlayWhack(Road& road);
};

}  // namespace vta::test
