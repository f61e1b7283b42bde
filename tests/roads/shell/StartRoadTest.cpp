// Starting the app as a child's parent does: the first start (the parents' warning, the intro video, the
// main menu) and a later start on the data the first one left. The log-in by touch is a road of
// ShellRoadTest.cpp, in each of the app's scripts.

#include "tests/support/road/Road.h"

namespace {

using vta::test::Road;

constexpr const char* kWarningButton = "Canvas/ARWarning/ConfirmButton";
constexpr const char* kIntroVideo = "Canvas/IntroVideo/VideoImage";
constexpr const char* kMenuPlayRoom = "Templates/VTMainMenu/Canvas/PlayRoomButton";

class StartRoad : public vta::test::RoadTest {};

TEST_F(StartRoad, AFirstStartShowsTheWarningThenTheIntroThenTheMenuAndALaterStartGoesToTheMenu) {
  Road& first = Start();
  ASSERT_TRUE(first.Tap(kWarningButton, 20));
  ASSERT_TRUE(first.UntilGone(kWarningButton, 1));
  ASSERT_TRUE(first.UntilActive(kIntroVideo, 5));
  EXPECT_FALSE(first.IsActive(kMenuPlayRoom)) << "the menu opens only after the intro";
  ASSERT_TRUE(first.UntilActive(kMenuPlayRoom, 60));
  EXPECT_EQ(first.CountLogged(engine::LogLevel::Error), 0);
  EXPECT_EQ(first.CountLogged(engine::LogLevel::Exception), 0);

  // The warning was accepted once: the next start goes to the menu without it or the intro.
  Road& later = Restart();
  ASSERT_TRUE(later.UntilActive(kMenuPlayRoom, 20));
  EXPECT_FALSE(later.IsActive(kWarningButton));
}

}  // namespace
