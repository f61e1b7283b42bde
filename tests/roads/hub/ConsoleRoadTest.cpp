// The diagnostics console as a child's app and a developer's app have it: absent from a default run; with
// the developer setting a three-finger swipe opens it, and its commands that change the child's stars or
// open the parents' area ask for the parent gate first.

#include <string>

#include "tests/roads/hub/HubPaths.h"
#include "tests/support/road/Road.h"

namespace {

using vta::test::Road;
using vta::test::RoadOptions;
using namespace vta::test::hub;

constexpr const char* kConsole = "[DiagnosticHub]/Canvas";
constexpr const char* kCommandsTab = "[DiagnosticHub]/Canvas/Tabs/Commands_Button";
constexpr const char* kGateCancel = "Templates/ParentGate/Root/Gate/Cancel";

class ConsoleRoad : public vta::test::RoadTest {
 protected:
  static RoadOptions Developer(bool on) {
    RoadOptions options;
    options.settings = {{"developer.tools", on ? "true" : "false"}};
    return options;
  }
  static void Swipe(Road& road) { ASSERT_TRUE(road.Swipe(3, {800, 700}, {800, 300}, 6)); }
};

TEST_F(ConsoleRoad, NoConsoleInADefaultRun) {
  Road& road = Start(Developer(false));
  ASSERT_TRUE(road.Tap(kWarningButton, 20));
  ASSERT_TRUE(road.UntilActive(kMenuPlayRoom, 60));
  Swipe(road);
  road.Frames(5);
  EXPECT_FALSE(road.IsActive(kConsole));
}

TEST_F(ConsoleRoad, WithTheDeveloperSettingItOpensAndItsStarCommandAsksForTheGate) {
  Road& road = Start(Developer(true));
  ASSERT_TRUE(road.Tap(kWarningButton, 20));
  ASSERT_TRUE(road.UntilActive(kMenuPlayRoom, 60));
  for (const char* command : {"Add 100 stars", "Dashboard"}) {
    SCOPED_TRACE(command);
    Swipe(road);
    ASSERT_TRUE(road.UntilActive(kConsole, 2));
    ASSERT_TRUE(road.Tap(kCommandsTab));
    ASSERT_TRUE(road.Tap(std::string("[DiagnosticHub]/Canvas/Content/Commands/Buttons/") + command));
    EXPECT_FALSE(road.IsActive(kConsole));  // it steps aside for the gate
    ASSERT_TRUE(road.UntilActive(kGateCancel, 2));
    ASSERT_TRUE(road.Tap(kGateCancel));
    ASSERT_TRUE(road.UntilGone(kGateCancel, 3));
  }
}

}  // namespace
