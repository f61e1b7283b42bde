#pragma once
// What the studio roads share: the way from the first start to a studio game on the play room's shelves.

#include <string>

#include "tests/support/road/Road.h"
#include "tests/support/road/RoadSteps.h"

namespace vta::test::studio {

// A first start: the parents' warning, the menu's play room, then the room turned by its arrow key until
// `shelf` stands in front, and a tap on it until the game's first screen `scene` is loaded.
inline ::testing::AssertionResult OpenFromTheRoom(Road& road, const std::string& shelf, const std::string& scene) {
  return steps::OpenFromThePlayRoom(road, shelf, scene, /*firstStart=*/true);
}

}  // namespace vta::test::studio
