// The back key (Escape) on the hub does what the on-screen way back does: the menu opened over the room
// closes into the room, the islands panel closes into the menu, an island goes back to the map (the menu
// over the islands); each way back arrives in the room or the menu within as many presses as screens
// were passed on the way in.

#include <gtest/gtest.h>

#include <string>

#include "tests/roads/hub/HubPaths.h"
#include "tests/support/road/Road.h"
#include "tests/support/road/RoadSteps.h"

namespace vta::test {
namespace {

using namespace hub;

constexpr const char* kMenuClose = "Templates/VTMainMenu/Canvas/CloseButton";
constexpr const char* kIslandsPanel = "Templates/VTMainMenu/Canvas/Islands/Card/CloseIslandsButton";
constexpr const char* kIsland = "Templates/VTMainMenu/Canvas/Islands/Card/Phone/NatureButton";
constexpr const char* kMapButton = "SurpriseLandCanvas/IslandUI/MapButton";

class BackRoad : public RoadTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Back pressed at most `presses` times, each after the screen settles, until `arrived` holds.
  static Road::Result BackUntil(Road& road, int presses, const std::string& where, bool (*arrived)(Road&)) {
    for (int press = 0; press < presses; ++press) {
      if (auto key = road.Key("Escape"); !key) return key;
      if (road.Until(where, [&] { return arrived(road); }, 3)) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << presses << " presses of back did not reach " << where << "\n"
                                         << road.KeepEvidence("back-not-home");
  }
};

TEST_P(BackRoad, BackFromEveryPanelOfTheMenuAndTheIslandsReachesTheRoomOrTheMenu) {
  RoadOptions options;
  options.language = GetParam();
  Road& road = Start(options);
  ASSERT_TRUE(steps::FirstStartToTheMenu(road));
  ASSERT_TRUE(road.Tap(kMenuPlayRoom));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
  ASSERT_TRUE(road.UntilGone(kCurtain, 10));

  // The menu over the room: one screen in, one back out to the room.
  ASSERT_TRUE(road.Tap(kRoomHome));
  ASSERT_TRUE(road.UntilActive(kMenuClose, 5));
  road.Seconds(1);
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(BackUntil(road, 1, "the room", InTheRoom));

  // Its islands panel: two screens in, back closes the panel into the menu, then the menu into the room.
  ASSERT_TRUE(road.Tap(kRoomHome));
  ASSERT_TRUE(road.Tap(kMenuIslands, 5));
  ASSERT_TRUE(road.UntilActive(kIslandsPanel, 3));
  road.Seconds(0.5f);
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(BackUntil(road, 1, "the menu", MenuShown));
  ASSERT_TRUE(BackUntil(road, 1, "the room", InTheRoom));

  // An island, opened from the menu's islands panel: back brings the map, the menu over the islands.
  ASSERT_TRUE(road.Tap(kRoomHome));
  ASSERT_TRUE(road.Tap(kMenuIslands, 5));
  ASSERT_TRUE(road.Tap(kIsland, 3));
  ASSERT_TRUE(road.UntilScene("SurpriselandScene", 15));
  ASSERT_TRUE(road.UntilActive(kMapButton, 15));
  ASSERT_TRUE(road.UntilGone(kCurtain, 10));
  ASSERT_TRUE(BackUntil(road, 2, "the menu over the islands", MenuShown));
  // The map's islands panel closes into the map's menu.
  ASSERT_TRUE(road.Tap(kMenuIslands, 5));
  ASSERT_TRUE(road.UntilActive(kIslandsPanel, 3));
  road.Seconds(0.5f);
  ASSERT_TRUE(BackUntil(road, 1, "the menu over the islands", MenuShown));
}

INSTANTIATE_TEST_SUITE_P(Languages, BackRoad, ::testing::Values("en", "he"));

}  // namespace
}  // namespace vta::test
