/*
 * Drives the developer console through its real hub and through a log list built on its own. The
 * hub tests open it by swipe or by call, switch pages with the tab buttons and check that commands
 * wait for the parent gate. Log messages may come from any thread, and a frame has to pass before
 * they show up in the counts and the list. The list tests feed entries in directly and follow the
 * row count, the scroll position, the filters and the selection. The developer setting must be on
 * before the hub is added, or no hub comes into being.
 */
#include <gtest/gtest.h>

#include <thread>

#include "devtools/console/ConsoleTab.h"
#include "devtools/console/DiagnosticHub.h"
#include "devtools/console/InfoTabs.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventData.h"
#include "framework/App/VTActions.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/Toggle.h"
#include "services/accounts/Child.h"
#include "services/accounts/User.h"
#include "tests/support/ActionRecorder.h"
#include "engine/io/Settings.h"
#include "engine/ui/controls/Button.h"
#include "services/parental/ParentGate.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using namespace Pallomir::Diagnostics;
using engine::Input;

class DiagnosticsConsoleTest : public vta::test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    RegisterDiagnosticsTemplates(Eng().Templates());
    engine::Settings::Set("developer.tools", "true");
  }

  // Returns null when no hub was made. The frames let a new hub and its tabs start up before a
  // test looks at them.
  DiagnosticHub* Hub() {
    AddDiagnosticHub();
    TickFrames(2);
    return DiagnosticHub::Instance();
  }

  // A list of `height` units with rows of 100.
  ConsoleScroller* List(float height) {
    // Builds the scroller without the hub, so its height is exact and no engine messages mix with
    // the entries of the test. The template, container and bin are assigned before `Initialize`.
    engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("Canvas");
    auto* rect = engine::DefaultControls::CreateRect("List", &canvas->GetTransform(), {600, height});
    auto* scroller = rect->Object().AddComponent<ConsoleScroller>();
    scroller->_ItemTemplate = "Templates/DiagnosticConsoleRow";
    scroller->_RectTransform = rect;
    scroller->_RecycleBin = &engine::DefaultControls::CreateUIObject("Bin")->GetTransform();
    scroller->Initialize([this](const ConsoleItem& item) { selected = item.Log; });
    TickFrames(2);
    return scroller;
  }

  // Each text gets its index appended: two entries with the default text are "m0" and "m1".
  static void Log(ConsoleScroller* list, int n, ConsoleLogType type = ConsoleLogType::Log, const std::string& text = "m") {
    for (int i = 0; i < n; ++i) list->LogItem({text + std::to_string(i), "at frame", type, false});
  }

  // All fingers are down before anything moves, and only finger 0 travels. Each stage gets a frame
  // of its own, so the hub sees the touches, the movement and the release separately. Finger 0
  // lifts first, while the others still rest on the screen.
  void Swipe(int fingers, float travel) {
    for (int f = 0; f < fingers; ++f) Input::BeginTouch(f, {500.0f + f * 50, 300});
    TickFrames(1);
    Input::MoveTouch(0, {500, 300 + travel});
    TickFrames(1);
    Input::EndTouch(0);
    TickFrames(1);
    for (int f = 1; f < fingers; ++f) Input::EndTouch(f);
    TickFrames(1);
  }

  std::string selected;
};

TEST_F(DiagnosticsConsoleTest, AThreeFingerSwipeLongerThanTheMinimumOpensTheConsoleInLandscape) {
  DiagnosticHub* hub = Hub();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->Object().Name(), "[DiagnosticHub]");
  EXPECT_FALSE(hub->IsOpen());
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);

  Swipe(3, 10);  // exactly the minimum
  EXPECT_FALSE(hub->IsOpen());
  Swipe(2, 200);
  Swipe(4, 200);
  EXPECT_FALSE(hub->IsOpen());
  // The sign does not matter, only the length: 10 was not enough, while 11 downwards opens the
  // console. The swipes of 200 with two and four fingers show that length does not make up for a
  // wrong finger count.
  Swipe(3, -11);
  ASSERT_TRUE(hub->IsOpen());
  EXPECT_EQ(engine::Screen::RequestedOrientation(), engine::ScreenOrientation::LandscapeLeft);

  hub->Close();
  EXPECT_FALSE(hub->IsOpen());
  // Closing brings back the orientation that was in force before opening, here the portrait set at
  // the start.
  EXPECT_EQ(engine::Screen::RequestedOrientation(), engine::ScreenOrientation::Portrait);
}

// A child's app has no console at all; a developer's has it, and its commands that open the parents' area
// or change the child's stars or data ask for the parent gate first.
TEST_F(DiagnosticsConsoleTest, TheConsoleNeedsTheDeveloperSettingAndItsAdultCommandsTheGate) {
  // The fixture turns the setting on, so it has to be switched off before the hub is added.
  engine::Settings::Set("developer.tools", "false");
  AddDiagnosticHub();
  TickFrames(2);
  EXPECT_FALSE(DiagnosticHub::HasInstance());

  engine::Settings::Set("developer.tools", "true");
  DiagnosticHub* hub = Hub();
  ASSERT_NE(hub, nullptr);
  hub->Buttons()[1]->_ToggleButton->SetIsOn(true);  // the commands page
  vta::test::ActionRecorder recorder;
  recorder.Attach();
  for (const char* command : {"Add 100 stars", "Use 100 stars", "Clear stars", "Dashboard"}) {
    SCOPED_TRACE(command);
    hub->Open();
    TickFrames(2);
    vta::test::Tap(std::string("[DiagnosticHub]/Canvas/Content/Commands/Buttons/") + command);
    TickFrames(2);
    ASSERT_TRUE(vta::ParentGate::Active());
    EXPECT_FALSE(hub->IsOpen());  // it steps aside for the gate
    // Checked while the gate is open: tapping the command must not have sent any star action yet.
    EXPECT_EQ(recorder.Count<vta::VTAddStars>() + recorder.Count<vta::VTUseStars>(), 0);
    vta::ParentGate::Instance()->Cancel();
    // Gives the cancelled gate time to go away, so that the next round finds the screen free and
    // the active gate it sees is its own.
    TickFrames(40);
  }
  hub->Open();
  TickFrames(2);
  vta::test::Tap("[DiagnosticHub]/Canvas/Content/Commands/Buttons/Add 100 stars");
  TickFrames(2);
  vta::ParentGate::Instance()->Succeed();
  // Passing the gate sends the action within the call, exactly once. The earlier rounds were all
  // cancelled and add nothing to the count.
  ASSERT_EQ(recorder.Count<vta::VTAddStars>(), 1);
  EXPECT_EQ(recorder.Of<vta::VTAddStars>()[0]->Amount, 100);
  recorder.Detach();
}

TEST_F(DiagnosticsConsoleTest, TabsGetButtonsAndTheLogControlsShowOnlyWithTheLogPage) {
  DiagnosticHub* hub = Hub();
  hub->Open();
  TickFrames(1);
  ASSERT_EQ(hub->Buttons().size(), 4u);
  EXPECT_EQ(hub->Buttons()[0]->Object().Name(), "Console_Button");
  EXPECT_EQ(hub->_ActiveTab->_TabName, "Console");
  EXPECT_EQ(hub->_HeaderText->text, "Console");
  EXPECT_TRUE(hub->_ConsoleButtonsContainer->ActiveSelf());

  // Switching on the toggle is what changes the page, as a tap would. Index 3 is the System tab,
  // which the cast below relies on.
  hub->Buttons()[3]->_ToggleButton->SetIsOn(true);
  EXPECT_EQ(hub->_ActiveTab->_TabName, "System");
  EXPECT_FALSE(hub->_ConsoleButtonsContainer->ActiveSelf());
  EXPECT_FALSE(hub->Buttons()[0]->_ToggleButton->IsOn());  // one group
  TickFrames(1);
  const std::string page = static_cast<SystemTab*>(hub->_ActiveTab.Get())->_InfoText->text;
  // The number of tab characters after each label is part of the check, since it lines up the
  // values in a column.
  EXPECT_NE(page.find(">CPU Type:</color>\t\t\t<color="), std::string::npos) << page;
  EXPECT_NE(page.find(">DPI:</color>\t\t\t\t<color="), std::string::npos);
  EXPECT_NE(page.find("<size=50>Graphics:</size>"), std::string::npos);
}

TEST_F(DiagnosticsConsoleTest, MessagesFromAnyThreadAreCountedAndListedOnTheMainThread) {
  DiagnosticHub* hub = Hub();
  auto* console = static_cast<ConsoleTab*>(hub->_ActiveTab.Get());
  hub->Open();
  TickFrames(2);
  std::thread worker([] {
    engine::Log::Warning("from a worker");
    engine::Log::Error("boom");
  });
  // The worker has finished before the frame runs, so both of its messages are already waiting
  // when the main thread collects them.
  worker.join();
  engine::Log::Info("plain");
  TickFrames(1);
  EXPECT_EQ(console->_WarningCountTxt->text, "1");
  EXPECT_EQ(console->_ErrorCountTxt->text, "1");
  ConsoleScroller* list = console->_Scroller.Get();
  // Warnings are hidden at first, but kept.
  auto has = [&](const std::string& text) {
    for (const ConsoleItem& item : list->_FilteredConsoleItems)
      if (item.Log == text) return true;
    return false;
  };
  EXPECT_FALSE(has("from a worker"));
  EXPECT_TRUE(has("boom"));
  console->ToggleWarningLog(true);
  EXPECT_TRUE(has("from a worker"));

  console->Clear();
  EXPECT_EQ(console->_InfoCountTxt->text, "0");
  EXPECT_TRUE(list->_ConsoleItems.empty());
}

TEST_F(DiagnosticsConsoleTest, RowsFitTheContainerAndTheListFollowsTheNewestEntryUntilDragged) {
  ConsoleScroller* list = List(1050);
  // 1050 / 100 is 10.5, which makes 11 rows at the start. After a resize the result is rounded
  // down instead: 1000 and 1099 both give 10.
  EXPECT_EQ(list->_ActiveItems.size(), 11u);  // rounded up at start
  for (auto [height, rows] : {std::pair{1000.0f, 10u}, std::pair{1099.0f, 10u}}) {
    list->_RectTransform->SetSizeDelta({600, height});
    TickFrames(1);
    EXPECT_EQ(list->_ActiveItems.size(), rows) << height;
  }
  EXPECT_EQ(list->_InactiveActiveItems.size(), 1u);  // the row no longer needed
  Log(list, 5);
  // Five entries fit into ten rows, so the list cannot scroll and the top stays at 0. With 25
  // entries the last full view starts at 25 - 10 = 15.
  EXPECT_EQ(list->LastTop(), 0);
  Log(list, 20);
  EXPECT_EQ(list->LastTop(), 15);
  EXPECT_FLOAT_EQ(list->_TopIndex, 15);

  // Dragging stops following; going to the last entry resumes.
  engine::PointerEventData drag(nullptr);
  drag.dragging = true;
  // A drag of 30 units moves the view three rows, from 15 to 12. The entry logged afterwards
  // leaves it there.
  drag.delta = {0, -30};
  list->OnDrag(drag);
  EXPECT_FALSE(list->_AutoScroll);
  EXPECT_FLOAT_EQ(list->_TopIndex, 12);
  Log(list, 1);
  EXPECT_FLOAT_EQ(list->_TopIndex, 12);
  list->GoToLastEntry();
  EXPECT_TRUE(list->_AutoScroll);
  // There are now 26 entries, so the last view starts at 26 - 10 = 16.
  EXPECT_FLOAT_EQ(list->_TopIndex, 16);
}

TEST_F(DiagnosticsConsoleTest, LevelAndCaseSensitiveTextFiltersAndSelectingARow) {
  ConsoleScroller* list = List(400);
  Log(list, 1, ConsoleLogType::Log, "Loaded SCENE ");
  Log(list, 1, ConsoleLogType::Warning, "scene warning ");
  Log(list, 1, ConsoleLogType::Exception, "scene broke ");
  // Three entries were logged, but warnings are hidden until switched on.
  EXPECT_EQ(list->_FilteredConsoleItems.size(), 2u);
  list->SetFilter("scene");
  ASSERT_EQ(list->_FilteredConsoleItems.size(), 1u);  // "SCENE" does not match
  EXPECT_EQ(list->_FilteredConsoleItems[0].Log, "scene broke 0");
  list->ToggleWarnings(true);
  // Both filters apply together. The warning was logged before the exception and now takes index
  // 0, which is the row clicked below.
  EXPECT_EQ(list->_FilteredConsoleItems.size(), 2u);

  TickFrames(1);
  engine::PointerEventData click(nullptr);
  list->_ActiveItems[0]->OnPointerClick(click);
  EXPECT_EQ(list->_SelectedIndex, 0);
  EXPECT_EQ(selected, "scene warning 0");
  // With two entries listed, index 7 is out of range; the earlier selection must survive.
  list->OnItemClick(7);  // outside the list: nothing
  EXPECT_EQ(list->_SelectedIndex, 0);
}

TEST_F(DiagnosticsConsoleTest, TheGuestsPageLeavesOutAccountAndChildDetails) {
  vta::User::SetCurrent(vta::User::CreateGuest());
  vta::Child::SetCurrent(vta::Child::CreateGuest());
  // Built on its own, without hub or scene: the page text depends only on the current user and
  // child, so both are set first.
  VTInfoTab tab;
  const std::string page = tab.BuildPage();
  EXPECT_NE(page.find(">User Email:</color>\t\t<color=#FFFFFF>Guest</color>\n"), std::string::npos) << page;
  for (const char* absent : {"User ID:", "Child ID:", "Gender:", "Birthday:"})
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  EXPECT_NE(page.find(">Stars:</color>\t\t\t<color=#FFFFFF>0</color>"), std::string::npos);

  vta::test::ActionRecorder recorder;
  recorder.Attach();
  VTCommandsTab::ClearStars();
  ASSERT_EQ(recorder.Count<vta::VTUseStars>(), 1);
  // The command spends the whole balance, and a guest's is 0. The action is sent all the same,
  // with its reason. Called directly like this, no gate comes in between.
  EXPECT_EQ(recorder.Of<vta::VTUseStars>()[0]->Amount, 0);
  EXPECT_EQ(recorder.Of<vta::VTUseStars>()[0]->Reason, "Debug Clear Stars");
  recorder.Detach();
}

}  // namespace
