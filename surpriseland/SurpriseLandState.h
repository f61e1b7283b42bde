#pragma once
// What SurpriseLand is showing.

namespace vta {

enum class SurpriseLandState : int {
  // From creation until the first island or the map is shown.
  Setup = 0,
  // The child walks the island; the avatar may navigate.
  IslandNavigation = 1,
  // The surprise panel is open.
  SurprisePanelView = 2,
  // The map (the main menu's island view) is shown; the island world is hidden.
  MapNavigation = 3,
};

}  // namespace vta
