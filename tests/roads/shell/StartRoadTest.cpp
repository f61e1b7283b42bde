// Starting the app as a child's parent does: the first start (the parents' warning, the intro video, the
// main menu) and a later start on the data the first one left.

#include "engine/core/SceneObject.h"
#include "engine/ui/controls/InputField.h"
#include "tests/support/road/Road.h"
#include "tests/support/road/RoadSteps.h"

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

// A parent opens the parents' area behind the gate (its numbers read off the screen) and types an
// address into the log-in form, letter by letter, correcting a slip.
TEST_F(StartRoad, AParentPassesTheGateAndTypesIntoTheLogIn) {
  Road& road = Start();
  ASSERT_TRUE(vta::test::steps::FirstStartToTheMenu(road));
  ASSERT_TRUE(road.Tap(vta::test::steps::kMenu + "ParentalButton"));
  ASSERT_TRUE(vta::test::steps::PassTheParentGate(road));
  ASSERT_TRUE(road.UntilScene("UserDashboardScene"));
  ASSERT_TRUE(road.Tap("Dashboard/AccessTab", 5));
  const std::string email = "Dashboard/Access/LoginPanel/EmailField";
  ASSERT_TRUE(road.Tap(email, 5));
  ASSERT_TRUE(road.Type("parent@example.orx\bg"));
  auto* field = engine::Find(email)->GetComponent<engine::InputField>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetText(), "parent@example.org");
}

}  // namespace
