#pragma once
// What the studio roads share: the way from the first start to a studio game on the play room's shelves.

#include <cmath>
#include <string>

#include "tests/support/Road.h"

namespace vta::test::studio {

// A first start: the parents' warning, the menu's play room, then the room turned by its arrow key until
// `shelf` stands in front, and a tap on it until the game's first screen `scene` is loaded.
inline ::testing::AssertionResult OpenFromTheRoom(Road& road, const std::string& shelf, const std::string& scene) {
  if (auto r = road.Tap("Canvas/ARWarning/ConfirmButton", 20); !r) return r;
  if (auto r = road.Tap("Templates/VTMainMenu/Canvas/PlayRoomButton", 60); !r) return r;
  if (auto r = road.UntilScene("PlayRoomScene", 20); !r) return r;
  road.Seconds(2);
  for (int step = 0; step < 12 && road.ActiveSceneName() == "PlayRoomScene"; ++step) {
    const auto at = road.Centre(shelf);
    if (at && std::fabs(at->x - 960.0f) < 300.0f) {
      // The room takes taps on its objects itself (its own ray through its camera).
      if (auto r = road.TapAt(*at); !r) return r;
      road.Seconds(1.5f);
    } else {
      if (auto r = road.Key("LeftArrow"); !r) return r;
      road.Seconds(1.2f);
    }
  }
  return road.UntilScene(scene, 20);
}

}  // namespace vta::test::studio
