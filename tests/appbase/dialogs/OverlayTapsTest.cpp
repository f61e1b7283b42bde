// The shell's overlays as the child meets them: taps on the app below are caught while an overlay is up
// and reach the app again once it is gone; the overlays' own buttons take taps through the event system.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/ScreenlockHelper.h"
#include "services/parental/SleepLock.h"
#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "services/ServicesTemplates.h"
#include "services/parental/ParentGate.h"
#include "shell/ShellTemplates.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using namespace vta;

// Lays a full-screen button under the shell's overlays and uses its click count to tell whether a
// tap got through. Each overlay is shown, tapped, hidden and tapped again, with enough time in
// between for its own closing. The other tests tap the overlays' own buttons at their real screen
// positions, so they depend on the raycast order as well as on the button's action. The sleep lock
// test goes one step further and passes through the parent gate.
class OverlayTapsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    RegisterServicesTemplates(Eng().Templates());
    test::EnsureEventSystem();
    engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("App");
    engine::Button* under = engine::DefaultControls::CreateButton("Under", &canvas->GetTransform(), {100, 100});
    // Stretched over the whole canvas, so a tap in the middle of the screen hits it unless
    // something above catches the tap.
    static_cast<engine::RectTransform&>(under->GetTransform()).Stretch();
    under->onClick.AddListener([this] { ++appClicks; });
    TickFrames(1);
  }

  // Whether a tap in the middle of the screen reaches the app below the overlays.
  bool TapReachesApp() {
    // Compares with the count just before the tap, so clicks from earlier probes do not matter.
    const int before = appClicks;
    test::TapAt({engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f});
    return appClicks > before;
  }

  int appClicks = 0;
};

TEST_F(OverlayTapsTest, OverlaysCatchTapsWhileUpAndLetThemThroughOnceGone) {
  struct Case {
    const char* name;
    std::function<void()> show;
    std::function<void()> hide;
    float secondsToGo;  // after hide, until the overlay lets taps through
  };
  // The entries call Instance() only when they are run, so building the table creates no overlay
  // before its turn.
  const Case cases[] = {
      {"screen lock", [] { ScreenlockHelper::Instance()->Show(); }, [] { ScreenlockHelper::Instance()->Hide(); }, 0.1f},
      {"default curtain", [] { VTSceneTransitionHandler::Instance()->Show(); },
       [] { VTSceneTransitionHandler::Instance()->Hide(); }, 2.1f},
      {"surprise curtain", [] { VTSceneTransitionHandler::Instance()->ShowSurprise(); },
       [] { VTSceneTransitionHandler::Instance()->Hide(); }, 1.1f},
      {"message box", [] { MessageBox::Instance()->ShowMessage("ERROR_MESSAGE_GENERIC"); },
       [] { MessageBox::Instance()->Apply(); }, 0.2f},
  };
  // Proves the probe works with no overlay up; otherwise a tap that never arrives would look like
  // a caught one.
  ASSERT_TRUE(TapReachesApp());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    // The curtains come on at the end of a frame, so a tap right after show() could still reach
    // the app.
    TickFrames(2);
    EXPECT_FALSE(TapReachesApp());
    // Longer than the curtain's minimum second, to show that an overlay does not go away by itself
    // without a hide.
    TickSeconds(1.2f);
    EXPECT_FALSE(TapReachesApp());
    c.hide();
    TickSeconds(c.secondsToGo);
    // Also guarantees that the next case starts with nothing left over the app.
    EXPECT_TRUE(TapReachesApp());
  }
}

TEST_F(OverlayTapsTest, MessageBoxButtonsAreTappedThroughTheEventSystem) {
  int ok = 0, cancel = 0;
  MessageBox* box = MessageBox::Instance();
  box->ShowMessage("ERROR_MESSAGE_GENERIC", [&] { ++ok; }, [&] { ++cancel; });
  TickFrames(2);
  test::TapAt(test::ScreenPointOf(box->GetTransform().Find("Root/Content/CancelButton")->Object()));
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(ok, 0);
  // Leaves time for the closing fade; a message asked for while the box is still active would be
  // dropped, and the second half would test nothing.
  TickSeconds(0.5f);
  EXPECT_FALSE(box->Active);

  box->ShowMessage("ERROR_MESSAGE_GENERIC", [&] { ++ok; });
  TickFrames(2);
  test::TapAt(test::ScreenPointOf(box->GetTransform().Find("Root/Content/OkButton")->Object()));
  EXPECT_EQ(ok, 1);
  // Still 1 from the first message, so its cancel action did not run again.
  EXPECT_EQ(cancel, 1);
}

TEST_F(OverlayTapsTest, TheSleepLockCatchesTapsAndItsButtonAsksTheParentGate) {
  SleepLock* lock = SleepLock::Instance();
  TickFrames(1);
  // The lock's instance exists here but has not been shown, and in that state it must let taps
  // through.
  EXPECT_TRUE(TapReachesApp());
  lock->Show();
  TickFrames(1);
  EXPECT_FALSE(TapReachesApp());
  EXPECT_FALSE(ParentGate::Active());

  // The tap only opens the gate; the lock goes away after the gate succeeds.
  test::TapAt(test::ScreenPointOf(lock->m_Root->GetTransform().Find("GateButton")->Object()));
  ASSERT_TRUE(ParentGate::Active());
  ParentGate::Instance()->Succeed();
  TickFrames(2);
  // Success removes the instance instead of hiding it, so the lock pointer must not be used from
  // here on.
  EXPECT_FALSE(SleepLock::HasInstance());
  EXPECT_TRUE(TapReachesApp());
}

}  // namespace
