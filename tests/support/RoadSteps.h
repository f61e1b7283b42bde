#pragma once
// Steps of the shell that many roads walk on their way to their own screens, done by input as a person
// does them (tests/support/Road.h).

#include <string>

#include "tests/support/Road.h"

namespace vta::test::steps {

// Paths of the shell every road meets.
inline constexpr const char* kWarningButton = "Canvas/ARWarning/ConfirmButton";
inline constexpr const char* kIntroSkip = "Canvas/IntroVideo/SkipButton";
inline const std::string kMenu = "Templates/VTMainMenu/Canvas/";

// A first start to the main menu: the parents' warning accepted, the intro skipped when it plays.
Road::Result FirstStartToTheMenu(Road& road);
// The main menu shown (its buttons there and the start's pictures gone), waiting at most `seconds`.
Road::Result UntilTheMenu(Road& road, float seconds = 20);
// The parent gate passed as a parent passes it: its three number words read off the screen (in the
// shown language) and their digits tapped. The gate must be open (an adult-only button tapped).
Road::Result PassTheParentGate(Road& road);

}  // namespace vta::test::steps
