// The photo safari as a child reaches it: opened from the play room's shelf, its menu, the encyclopedia,
// out to the room and in again, and a drive started: its intro, tutorial and the round's objective.

#include <string>

#include "tests/roads/studio/StudioRoads.h"
#include "tests/support/Road.h"

namespace {

using vta::test::Road;

constexpr const char* kSafariShelf = "BrandedContent3";

class SafariRoad : public vta::test::RoadTest {};

// The menu's buttons once its intro has played.
::testing::AssertionResult AtTheMenu(Road& road) {
  if (auto r = road.UntilScene("PellowMiniSafariMenu", 20); !r) return r;
  road.Seconds(4);
  return road.CheckScreen();
}

TEST_F(SafariRoad, FromTheRoomToTheEncyclopediaOutAndInAgainAndADrive) {
  Road& road = Start();
  ASSERT_TRUE(vta::test::studio::OpenFromTheRoom(road, kSafariShelf, "PellowMiniSafariMenu"));
  ASSERT_TRUE(AtTheMenu(road));

  // The encyclopedia: the board of the first species (a silhouette until it is photographed) and its facts.
  ASSERT_TRUE(road.Tap("MenuUI/MainPopup/GalleryButton"));
  road.Seconds(1);
  EXPECT_TRUE(road.IsActive("MenuUI/GalleryUI/GalleryBoard/AnimalImage"));
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Tap("MenuUI/GalleryUI/GalleryExit"));
  road.Seconds(1);

  // Out to the room by the close button and the quit question, and in again: the safari opens at its menu.
  ASSERT_TRUE(road.Tap("MenuUI/ExitButton"));
  ASSERT_TRUE(road.Tap("MenuUI/QuitPopup/Confirm"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
  road.Seconds(2);
  for (int i = 0; i < 3 && road.ActiveSceneName() == "PlayRoomScene"; ++i) {
    if (const auto at = road.Centre(kSafariShelf)) {
      ASSERT_TRUE(road.TapAt(*at));
    }
    road.Seconds(1.5f);
  }
  ASSERT_TRUE(AtTheMenu(road));

  // A drive: its intro popup, then the intro drive.
  ASSERT_TRUE(road.Tap("MenuUI/MainPopup/Play3DButton"));
  ASSERT_TRUE(road.UntilScene("PellowMiniSafariGame", 20));
  road.Seconds(2);
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Tap("GameUI/IntroPopup/Confirm"));
  road.Seconds(3);
  EXPECT_SCREEN_OK(road);

  // The intro drive skipped, the first drive's tutorial closed, the round's objective shown.
  ASSERT_TRUE(road.Tap("GameUI/SkipButton"));
  ASSERT_TRUE(road.Tap("GameUI/TutorialPopup/Close", 60));
  road.Seconds(1);
  EXPECT_SCREEN_OK(road);
  road.Seconds(5);
  EXPECT_SCREEN_OK(road);
}

}  // namespace
