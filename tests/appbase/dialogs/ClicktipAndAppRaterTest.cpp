// The click tip (placement, bubble and voice timing, the hand's one-time action) and the app rater's
// answers with the parent gate in front of the store page.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appbase/AppConfig.h"
#include "services/parental/AppRaterRenderer.h"
#include "appbase/dialogs/VTClicktip.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/device/system/Application.h"
#include "engine/device/playback/TextToSpeech.h"
#include "engine/io/Settings.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Flux/FluxBaseStore.h"
#include "services/ServicesTemplates.h"
#include "services/parental/ParentGate.h"
#include "shell/ShellTemplates.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using vta::AppRaterRenderer;
using vta::ParentGate;
using vta::VTClicktip;

// Tests two dialogs on a clock the tests advance themselves: the click tip and the app rater. The
// shared fixture builds canvases, target buttons and a camera; a test then shows the tip on one of
// them and reads the hand's place, the bubble's flag and the number of taps. The rater tests build
// on the same fixture, record the actions that are sent out, and follow an answer through the
// parent gate to the opened address. Closing takes time in both, so the checks sit just before and
// just after the expected moment.
class ShellDialogTest : public vta::test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
  }

  engine::Canvas* MakeCanvas(engine::RenderMode mode, engine::Camera* camera = nullptr) {
    auto* object = engine::SceneObject::Create("TargetCanvas");
    object->AddComponent<engine::RectTransform>();
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode = mode;
    canvas->worldCamera = camera;
    object->AddComponent<engine::GraphicRaycaster>();
    // Lays out at once, after mode and camera are set, so a test can place a button and show the
    // tip without ticking a frame first.
    canvas->UpdateLayout();
    return canvas;
  }
  engine::RectTransform* MakeButton(engine::Canvas& canvas, engine::Vector2 anchored) {
    auto* object = engine::SceneObject::Create("Target", &canvas.GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({200, 80});
    rect->SetAnchoredPosition(anchored);
    object->AddComponent<engine::Button>();
    return rect;
  }
  engine::Camera* MakeMainCamera() {
    auto* object = engine::SceneObject::Create("Main Camera");
    object->SetTag("MainCamera");
    return object->AddComponent<engine::Camera>();
  }
  // Reads the animator's flag and not the object's active state, so it changes when the bubble is
  // told to close, not when its animation is over.
  static bool BubbleHidden(VTClicktip& tip) { return tip.m_MessageBoxAnimator->GetBool("Hidden"); }
};

TEST_F(ShellDialogTest, TipOnAnOverlayButtonSitsOnItsCentreAndTheBubbleFollowsTheVoiceThenFourSeconds) {
  engine::Canvas* canvas = MakeCanvas(engine::RenderMode::ScreenSpaceOverlay);
  engine::RectTransform* button = MakeButton(*canvas, {300, -200});
  VTClicktip* tip = VTClicktip::Instance();
  ASSERT_NE(tip, nullptr);
  TickFrames(1);
  EXPECT_FALSE(tip->Object().ActiveSelf());
  EXPECT_FALSE(tip->IsActive());

  // A key with neither a recorded voice nor a text: the fallback duration is waited.
  int taps = 0;
  // The 2 seconds passed here stand in for the voice, and the bubble stays four seconds longer, so
  // it should close 6 seconds after Show.
  tip->Show(canvas, button, [&] { ++taps; }, "NO_SUCH_TIP_KEY", 2.0f);
  EXPECT_TRUE(tip->IsActive());
  EXPECT_TRUE(tip->Object().ActiveSelf());
  EXPECT_EQ(tip->GetTransform().Parent(), &canvas->GetTransform());
  EXPECT_EQ(tip->RootRT()->SizeDelta(), engine::Vector2(0, 0));
  const engine::Rect r = button->GetRect();
  // The centre is taken from the local rect and then transformed, so the expected point does not
  // depend on where the button's pivot lies.
  const engine::Vector3 centre = button->TransformPoint({r.Center().x, r.Center().y, 0});
  EXPECT_NEAR(tip->HandRT()->Position().x, centre.x, 1e-3);
  EXPECT_NEAR(tip->HandRT()->Position().y, centre.y, 1e-3);
  EXPECT_FALSE(BubbleHidden(*tip));
  EXPECT_EQ(tip->m_MessageText->text, "NO_SUCH_TIP_KEY");

  // A second tip while one is shown is dropped.
  tip->Show(canvas, button, [&] { taps += 100; }, "ERROR_MESSAGE_GENERIC", 1.0f);
  // The dropped call's action would add 100, so the final count of 1 also shows that it never
  // replaced the first one.
  EXPECT_EQ(tip->m_MessageText->text, "NO_SUCH_TIP_KEY");

  // 5.8 s is just short of 2 + 4 = 6 s, and the next 0.4 s brings the clock to 6.2 s, just past
  // it.
  TickSeconds(5.8f);
  EXPECT_FALSE(BubbleHidden(*tip));
  TickSeconds(0.4f);
  EXPECT_TRUE(BubbleHidden(*tip));
  EXPECT_EQ(tip->m_MessageText->text, "");
  // The hand stays until it is tapped.
  EXPECT_TRUE(tip->IsActive());
  // The bubble's end does not end the tip: only this press runs the action and makes the tip
  // inactive.
  tip->m_HandButton->Press();
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(tip->IsActive());
}

TEST_F(ShellDialogTest, TappingTheHandDuringTheVoiceRunsTheActionOnceAndRemovesTheTipAtOnce) {
  engine::Canvas* canvas = MakeCanvas(engine::RenderMode::ScreenSpaceOverlay);
  engine::RectTransform* button = MakeButton(*canvas, {0, 0});
  VTClicktip* tip = VTClicktip::Instance();
  int taps = 0;
  tip->Show(canvas, button, [&] { ++taps; }, "ERROR_MESSAGE_GENERIC", 3.0f);
  TickFrames(2);
  // The tap goes through the event system at the hand's screen point two frames after Show, so the
  // hand must already be in place and on top.
  vta::test::TapAt(vta::test::ScreenPointOf(tip->HandRT()->Object()));
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(tip->IsActive());
  EXPECT_FALSE(tip->Object().ActiveSelf());
  // The tip has to leave the canvas when it closes; as a child it would be destroyed along with
  // the scene that owns the canvas.
  EXPECT_EQ(tip->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(BubbleHidden(*tip));
  // Calls the button directly, because the inactive hand can no longer be hit by a tap. The count
  // stays at 1, so the action is used up by the first press.
  tip->m_HandButton->Press();
  EXPECT_EQ(taps, 1);

  // The tip survives a scene change although it hung under the scene's canvas, and can be shown again.
  TickSeconds(8);
  // The reference turns false when its object is destroyed, so it is checked before the raw
  // pointer is used again after the scene change.
  engine::Ref<VTClicktip> ref(tip);
  Eng().Scenes().Register("Next", [](engine::Scene&) {});
  Eng().SceneLoader().LoadScene("Next");
  TickFrames(2);
  ASSERT_TRUE(ref);
  engine::Canvas* again = MakeCanvas(engine::RenderMode::ScreenSpaceOverlay);
  tip->Show(again, MakeButton(*again, {10, 10}), {}, "", 1.0f);
  EXPECT_TRUE(tip->IsActive());
  // An empty key hides the bubble.
  EXPECT_TRUE(BubbleHidden(*tip));
}

TEST_F(ShellDialogTest, MissingCanvasOrTargetDropsTheTip) {
  engine::Canvas* canvas = MakeCanvas(engine::RenderMode::ScreenSpaceOverlay);
  engine::RectTransform* button = MakeButton(*canvas, {0, 0});
  VTClicktip* tip = VTClicktip::Instance();
  // Each call leaves out one of the two required arguments, and neither may activate the tip or
  // its object.
  tip->Show(nullptr, button, {}, "ERROR_MESSAGE_GENERIC", 1.0f);
  EXPECT_FALSE(tip->IsActive());
  tip->Show(canvas, nullptr, {}, "ERROR_MESSAGE_GENERIC", 1.0f);
  EXPECT_FALSE(tip->IsActive());
  EXPECT_FALSE(tip->Object().ActiveSelf());
}

TEST_F(ShellDialogTest, TipOnA3DObjectUsesItsViewportPositionOnTheCameraCanvas) {
  engine::Camera* camera = MakeMainCamera();
  engine::Canvas* canvas = MakeCanvas(engine::RenderMode::ScreenSpaceCamera, camera);
  auto* thing = engine::SceneObject::Create("Thing");
  thing->GetTransform().SetPosition({2, 1, 10});
  VTClicktip* tip = VTClicktip::Instance();
  tip->Show(canvas, &thing->GetTransform(), {}, "ERROR_MESSAGE_GENERIC", 1.0f);
  const engine::Vector3 viewport = camera->WorldToViewportPoint({2, 1, 10});
  const engine::Vector2 size = canvas->GetRectTransform()->Size();
  ASSERT_GT(size.x, 0);
  // Makes sure the object projects off centre; in the middle the expected x would be 0, and a hand
  // that was never placed could match it.
  EXPECT_GT(viewport.x, 0.5f);
  const engine::Vector2 hand = tip->HandRT()->AnchoredPosition();
  // Viewport coordinates run from 0 to 1 and the anchored position counts from the canvas centre.
  // On a canvas 1000 wide, a viewport x of 0.75 gives 750 - 500 = 250.
  EXPECT_NEAR(hand.x, viewport.x * size.x - size.x / 2, 1e-2);
  EXPECT_NEAR(hand.y, viewport.y * size.y - size.y / 2, 1e-2);
  // Placed at Show only: moving the object afterwards leaves the hand where it was.
  thing->GetTransform().SetPosition({-3, 0, 10});
  TickFrames(3);
  EXPECT_NEAR(tip->HandRT()->AnchoredPosition().x, hand.x, 1e-3);
}

// Adds the rater and a recorder of its actions to the dialog fixture. The recorder is attached
// before a test calls Show(), so the opening action is caught too.
class AppRaterTest : public ShellDialogTest {
 protected:
  void SetUp() override {
    ShellDialogTest::SetUp();
    // The list of opened addresses is static, so entries from an earlier test would upset the size
    // and empty checks.
    engine::Application::ClearOpenedURLs();
    recorder.Attach();
    rater = AppRaterRenderer::Instance();
    ASSERT_NE(rater, nullptr);
    TickFrames(1);
  }
  void TearDown() override {
    recorder.Detach();
    ShellDialogTest::TearDown();
  }
  // Turns the four rater actions into short names in the order they were sent, so one comparison
  // checks both which actions occurred and their order.
  std::vector<std::string> Seen() const {
    using vta::test::Named;
    return recorder.Names(Named<vta::VTOpenAppRater>{"open"}, Named<vta::VTAppRaterAccepted>{"accepted"},
                          Named<vta::VTAppRaterRejected>{"rejected"}, Named<vta::VTAppRaterLater>{"later"});
  }
  vta::test::ActionRecorder recorder;
  AppRaterRenderer* rater = nullptr;
};

TEST_F(AppRaterTest, ShowsLocalizedTextsAndEachDeclineClosesAfterItsAnimation) {
  struct Case {
    const char* button;
    const char* action;
  };
  for (const Case& c : {Case{"NoButton", "rejected"}, Case{"LaterButton", "later"}}) {
    SCOPED_TRACE(c.button);
    // Without this the second pass would still see the first pass's "open" and "rejected".
    recorder.Clear();
    // Each pass ends with the rater destroyed, so the pointer from the last pass is stale and a
    // new instance is fetched.
    rater = AppRaterRenderer::Instance();
    TickFrames(1);
    EXPECT_FALSE(rater->m_Root->ActiveSelf());
    EXPECT_EQ(rater->m_TitleText->text, vta::VTLanguageManager::Instance()->GetTextValue("app_rater_title"));
    EXPECT_EQ(rater->m_NoText->text, vta::VTLanguageManager::Instance()->GetTextValue("app_rater_no_thanks"));
    rater->Show();
    EXPECT_TRUE(rater->m_Root->ActiveSelf());
    engine::Ref<AppRaterRenderer> ref(rater);
    auto* button = rater->m_Root->GetTransform().Find(c.button)->Object().GetComponent<engine::Button>();
    button->Press();
    // A second answer while the box closes is not reported again.
    button->Press();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"open", c.action}));
    EXPECT_TRUE(rater->m_BoxAnimator->GetBool("Hidden"));
    // The closing box is still there after 1.1 s and gone by 1.3 s; the whole rater is destroyed
    // then, not just hidden.
    TickSeconds(1.1f);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(rater->m_Root->ActiveSelf());
    TickSeconds(0.2f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(engine::Application::OpenedURLs().empty());
  }
}

TEST_F(AppRaterTest, YesAsksTheGateFirstACancelKeepsTheBoxAndASuccessOpensTheStorePage) {
  rater->Show();
  rater->m_YesButton->Press();
  ASSERT_TRUE(ParentGate::Active());
  // Pressing Yes reports nothing by itself; "accepted" is sent only once the gate succeeds.
  EXPECT_EQ(Seen(), (std::vector<std::string>{"open"}));
  ParentGate::Instance()->Cancel();
  // Two seconds are longer than the 1.3 s a closing box needs, so a box that is still up proves
  // the cancel started no close.
  TickSeconds(2);
  engine::Ref<AppRaterRenderer> ref(rater);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(rater->m_Root->ActiveSelf());
  EXPECT_TRUE(engine::Application::OpenedURLs().empty());

  // A cancel must leave the Yes button usable, so the gate can be asked a second time.
  rater->m_YesButton->Press();
  ASSERT_TRUE(ParentGate::Active());
  ParentGate::Instance()->Succeed();
  EXPECT_EQ(Seen(), (std::vector<std::string>{"open", "accepted"}));
  ASSERT_EQ(engine::Application::OpenedURLs().size(), 1u);
  EXPECT_EQ(engine::Application::OpenedURLs()[0], "market://details?id=" + vta::AppConfig::AppID());
  TickSeconds(1.3f);
  EXPECT_FALSE(ref);
}

TEST_F(AppRaterTest, TheStorePageAddressIsASetting) {
  engine::Settings::Set("store.appDetailsUrl", "https://store.example/apps/details?id=");
  engine::Settings::Set("store.androidAppId", "org.example.kids");
  // The app id is appended straight to the address setting, so that setting has to end in "id="
  // itself.
  EXPECT_EQ(AppRaterRenderer::StorePageURL(), "https://store.example/apps/details?id=org.example.kids");
}

}  // namespace
