// The diagnostics console as a child's app and a developer's app have it: absent from a run on the shipped
// settings; with the developer setting a three-finger swipe opens it, and its commands that change the
// child's stars or open the parents' area ask for the parent gate first: cancelled, the gate leaves all as
// it was; passed, the command does what it says.

#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "services/accounts/Child.h"
#include "tests/roads/hub/HubPaths.h"
#include "tests/support/road/Road.h"
#include "tests/support/road/RoadSteps.h"

namespace {

using vta::test::Road;
using vta::test::RoadOptions;
using namespace vta::test::hub;

constexpr const char* kHub = "[DiagnosticHub]";
constexpr const char* kConsole = "[DiagnosticHub]/Canvas";
constexpr const char* kCommandsTab = "[DiagnosticHub]/Canvas/Tabs/Commands_Button";
constexpr const char* kGateCancel = "Templates/ParentGate/Root/Gate/Cancel";
const std::string kMenuStars = "Templates/VTMainMenu/Canvas/Stars";

class ConsoleRoad : public vta::test::RoadTest {
 protected:
  static Road::Result Swipe(Road& road) { return road.Swipe(3, {800, 700}, {800, 300}, 6); }
  // The console opened by the swipe, its command tapped: the console steps aside for the gate.
  static void AskFor(Road& road, const std::string& command) {
    ASSERT_TRUE(Swipe(road));
    ASSERT_TRUE(road.UntilActive(kConsole, 2));
    ASSERT_TRUE(road.Tap(kCommandsTab));
    ASSERT_TRUE(road.Tap(std::string("[DiagnosticHub]/Canvas/Content/Commands/Buttons/") + command));
    EXPECT_FALSE(road.IsActive(kConsole));
    ASSERT_TRUE(road.UntilActive(kGateCancel, 2));
  }
  static int Stars() { return vta::Child::Current()->Stars(); }
};

// On the shipped settings (nothing set) the console is not even made, and the swipe opens nothing.
TEST_F(ConsoleRoad, NoConsoleInADefaultRun) {
  Road& road = Start();
  ASSERT_TRUE(road.Tap(kWarningButton, 20));
  ASSERT_TRUE(road.UntilActive(kMenuPlayRoom, 60));
  ASSERT_TRUE(Swipe(road));
  road.Frames(5);
  EXPECT_EQ(engine::Find(kHub), nullptr);
  EXPECT_FALSE(road.IsActive(kConsole));
}

TEST_F(ConsoleRoad, WithTheDeveloperSettingItOpensAndItsGatedCommandsRunOnlyPastTheGate) {
  RoadOptions options;
  options.settings = {{"developer.tools", "true"}};
  Road& road = Start(options);
  ASSERT_TRUE(vta::test::steps::FirstStartToTheMenu(road));
  road.Seconds(1);
  struct Command {
    const char* name;
    std::function<bool()> done;  // what the command does, seen once the gate is passed
    const char* what;
  };
  int before = Stars();
  const Command commands[] = {
      {"Add 100 stars", [&] { return Stars() == before + 100; }, "100 stars more"},
      {"Use 100 stars", [&] { return Stars() == before - 100; }, "100 stars fewer"},
      {"Dashboard", [&] { return road.ActiveSceneName() == "UserDashboardScene"; }, "the parents' area"},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    before = Stars();
    // Cancelled: the gate goes and nothing changed.
    AskFor(road, command.name);
    ASSERT_TRUE(road.Tap(kGateCancel));
    ASSERT_TRUE(road.UntilGone(kGateCancel, 3));
    road.Seconds(1);
    EXPECT_EQ(Stars(), before);
    EXPECT_NE(road.ActiveSceneName(), "UserDashboardScene");
    EXPECT_EQ(road.ShownText(kMenuStars), std::to_string(before));
    // Passed: the command runs.
    AskFor(road, command.name);
    ASSERT_TRUE(vta::test::steps::PassTheParentGate(road));
    ASSERT_TRUE(road.Until(command.what, command.done, 10));
    if (road.ActiveSceneName() != "UserDashboardScene") {
      road.Frames(2);
      EXPECT_EQ(road.ShownText(kMenuStars), std::to_string(Stars())) << "the menu shows the child's stars";
    }
  }
  ASSERT_TRUE(road.UntilActive("Dashboard/Register/Step1Panel/EmailField", 10));
}

}  // namespace
