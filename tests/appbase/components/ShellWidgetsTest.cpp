// Path progress and automatic tween pausing, the first-touch pointer data, the invisible touch catcher and
// the content back button.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appbase/components/BackKey.h"
#include "appbase/components/TweenPlayPauseAutoToggle.h"
#include "appbase/components/TweenUtils.h"
#include "appbase/components/UIElementNoRender.h"
#include "appbase/components/VTTouchInputModule.h"
#include "content/manager/ContentManager.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Flux/FluxBaseStore.h"
#include "shell/ReturnToPreviousSceneButton.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using vta::TweenUtils;

// Runs small interface components in a live scene and reads the effect from tweens, meshes,
// recorded actions or click counters. The path and back-key tests build their own objects on this
// plain fixture, while two further fixtures supply a spinning object with an automatic pause
// toggle and a canvas with the touch input module. Components are added first and a frame is
// ticked before they are used. Visibility and enable changes, by contrast, are checked at once,
// with no frame between.
class ShellWidgetsTest : public vta::test::EngineFixture {};

TEST_F(ShellWidgetsTest, PathProgressMapsOntoTheDurationAndNegativeCountsBackFromTheEnd) {
  auto* object = engine::SceneObject::Create("Walker");
  auto* path = object->AddComponent<engine::TweenPath>();
  path->duration = 4;
  path->autoPlay = false;
  // Keeps the tween alive at its end, so it can still be read and moved after a case has reached
  // the full duration.
  path->autoKill = false;
  // Starting from the origin, the two legs are 10 long each, so every second of the 4 covers 5
  // units.
  path->wayPoints = {{10, 0, 0}, {10, 10, 0}};
  auto* utils = object->AddComponent<TweenUtils>();
  utils->m_Path = path;
  TickFrames(1);

  struct Case {
    float maxProgress, progress, position, readBack;
    engine::Vector3 where;
  };
  // The position is progress × MaxProgress × duration: 0.25 × 1 × 4 = 1. A progress of -0.25
  // counts back from the end, 4 - 1 = 3, and reads back as 0.75. With a maximum of 0.5, full
  // progress stops at 2, the corner of the path, yet reads back as 1 because reading divides by
  // the maximum again.
  for (const Case& c : {Case{1, 0.25f, 1, 0.25f, {5, 0, 0}}, Case{1, -0.25f, 3, 0.75f, {10, 5, 0}},
                        Case{0.5f, 1, 2, 1, {10, 0, 0}}, Case{1, 1, 4, 1, {10, 10, 0}}}) {
    SCOPED_TRACE(c.progress);
    utils->MaxProgress = c.maxProgress;
    // The second argument has no part in the expected position.
    utils->SetPathProgress(c.progress, 123.0f);
    EXPECT_NEAR(path->GetTween().Elapsed(), c.position, 1e-4);
    EXPECT_NEAR(utils->GetPathProgress(), c.readBack, 1e-4);
    const engine::Vector3 p = object->GetTransform().Position();
    EXPECT_NEAR(p.x, c.where.x, 1e-3);
    EXPECT_NEAR(p.y, c.where.y, 1e-3);
  }
  // Scrubbed by hand: the path does not run on by itself.
  const engine::Vector3 before = object->GetTransform().Position();
  TickFrames(10);
  EXPECT_EQ(object->GetTransform().Position(), before);

  // A linear map from one range to another: 5 is halfway through 0 to 10, so the result is halfway
  // through 100 to 200.
  EXPECT_FLOAT_EQ(TweenUtils::map(5, 0, 10, 100, 200), 150);
  EXPECT_FLOAT_EQ(TweenUtils::map(0, -1, 1, 0, 1), 0.5f);
  // Without a path on its object there is nothing to read.
  auto* lonely = engine::SceneObject::Create("Lonely")->AddComponent<TweenUtils>();
  EXPECT_EQ(lonely->GetPathProgress(), 0);
  // Setting progress without a path must do nothing and not fail.
  lonely->SetPathProgress(0.5f);
}

// Puts two running tweens, a renderer and the toggle on one object. The toggle is added after the
// animations and has collected both of them by the end of the first frame.
class TweenAutoPauseTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    object = engine::SceneObject::Create("Spinner");
    renderer = object->AddComponent<engine::Renderer>();
    for (int i = 0; i < 2; ++i) {
      auto* a = object->AddComponent<engine::TweenAnimation>();
      // Far longer than the few frames ticked here, so a tween that is not playing was paused and
      // has not simply finished.
      a->duration = 10;
      a->easeType = engine::Ease::Linear;
      // Both tweens write the same value, so it stands still only when neither of them runs.
      a->build = [this](engine::TweenAnimation& self) {
        return engine::Tween::Value(0, 1, self.duration, [this](float v) { value = v; });
      };
      animations.push_back(a);
    }
    toggle = object->AddComponent<vta::TweenPlayPauseAutoToggle>();
    TickFrames(1);
  }
  bool Playing(int i) { return animations[i]->GetTween().IsPlaying(); }
  engine::SceneObject* object = nullptr;
  engine::Renderer* renderer = nullptr;
  std::vector<engine::TweenAnimation*> animations;
  vta::TweenPlayPauseAutoToggle* toggle = nullptr;
  float value = 0;
};

TEST_F(TweenAutoPauseTest, OffScreenPausesAndBackOnScreenResumesOnlyWhatWasPlaying) {
  ASSERT_EQ(toggle->tweenAnimations.size(), 2u);
  EXPECT_TRUE(Playing(0));
  // Paused by hand before the object leaves the screen. The toggle must remember which tweens it
  // stopped itself, or it would wrongly start this one later.
  animations[1]->GetTween().Pause();

  renderer->SetVisibleToCameras(false);
  EXPECT_FALSE(Playing(0));
  EXPECT_FALSE(Playing(1));
  const float frozen = value;
  TickFrames(5);
  EXPECT_EQ(value, frozen);

  renderer->SetVisibleToCameras(true);
  EXPECT_TRUE(Playing(0));
  // Still paused, because it was not playing when the object went off screen.
  EXPECT_FALSE(Playing(1));

  // Switched off: nothing pauses on visibility.
  toggle->PauseWhenInvisible = false;
  renderer->SetVisibleToCameras(false);
  EXPECT_TRUE(Playing(0));
}

TEST_F(TweenAutoPauseTest, DisablePausesAndOnlyALaterEnableResumes) {
  // Disabling the component pauses just as going off screen does.
  toggle->SetEnabled(false);
  EXPECT_FALSE(Playing(0));
  toggle->SetEnabled(true);
  EXPECT_TRUE(Playing(0));
  // An animation destroyed meanwhile is skipped.
  engine::DestroyImmediate(animations[1]);
  toggle->SetEnabled(false);
  toggle->SetEnabled(true);
  EXPECT_TRUE(Playing(0));
}

TEST_F(TweenAutoPauseTest, TheVisibilityPassFollowsTheCameras) {
  auto* cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  // The camera stays at the origin and looks along positive z, so z = 10 is in view and z = -10
  // lies behind it.
  object->GetTransform().SetPosition({0, 0, 10});
  // Visibility is worked out by this call and not by moving the object, so it has to follow every
  // change of position. It also passes changes on to the toggle.
  engine::Renderer::UpdateVisibility();
  EXPECT_TRUE(renderer->VisibleToCameras());
  EXPECT_TRUE(Playing(0));
  object->GetTransform().SetPosition({0, 0, -10});
  engine::Renderer::UpdateVisibility();
  EXPECT_FALSE(renderer->VisibleToCameras());
  EXPECT_FALSE(Playing(0));
  object->GetTransform().SetPosition({0, 0, 10});
  engine::Renderer::UpdateVisibility();
  EXPECT_TRUE(Playing(0));
}

// The event system is built by hand here so that VTTouchInputModule is the module that handles its
// input.
class UiWidgetsTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto* canvasObject = engine::SceneObject::Create("Canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvas = canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    auto* es = engine::SceneObject::Create("EventSystem");
    es->AddComponent<engine::EventSystem>();
    module = es->AddComponent<vta::VTTouchInputModule>();
  }
  engine::SceneObject* MakeButton(const std::string& name, engine::Vector2 anchored) {
    auto* object = engine::SceneObject::Create(name, &canvas->GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({200, 100});
    rect->SetAnchoredPosition(anchored);
    // The image is what the raycaster hits; without it the button would receive no taps.
    object->AddComponent<engine::Image>();
    object->AddComponent<engine::Button>();
    return object;
  }
  engine::Canvas* canvas = nullptr;
  vta::VTTouchInputModule* module = nullptr;
};

TEST_F(UiWidgetsTest, FirstTouchPointerDataOnlyWhileATouchIsDown) {
  engine::SceneObject* button = MakeButton("Button", {0, 0});
  TickFrames(1);
  EXPECT_EQ(module->GetPointerData(), nullptr);
  const engine::Vector2 at = vta::test::ScreenPointOf(*button);
  // The finger id 3 is deliberately not 0: the pointer id below must be the finger's own id, not
  // its place in a list of touches.
  engine::Input::BeginTouch(3, at);
  // The module sees the touch and casts its ray during a frame, so the data is not there before
  // this.
  TickFrames(1);
  engine::PointerEventData* data = module->GetPointerData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->pointerId, 3);
  EXPECT_EQ(data->position, at);
  EXPECT_EQ(data->pointerCurrentRaycast.gameObject.Get(), button);
  engine::Input::EndTouch(3);
  TickFrames(2);
  EXPECT_EQ(module->GetPointerData(), nullptr);
}

TEST_F(UiWidgetsTest, NoRenderElementDrawsNothingButStillTakesTaps) {
  engine::SceneObject* plain = MakeButton("Plain", {-300, 0});
  engine::SceneObject* catcher = MakeButton("Catcher", {300, 0});
  catcher->AddComponent<vta::UIElementNoRender>();
  engine::VertexHelper vh;
  engine::GraphicMesh::Build(*plain->GetComponent<engine::Image>(), vh);
  // A plain image is one quad: four corners and two triangles of three indices.
  EXPECT_EQ(vh.CurrentVertCount(), 4);
  EXPECT_EQ(vh.CurrentIndexCount(), 6);
  // The same helper is used again, so zero counts also show that the four vertices of the first
  // image were cleared.
  engine::GraphicMesh::Build(*catcher->GetComponent<engine::Image>(), vh);
  EXPECT_EQ(vh.CurrentVertCount(), 0);
  EXPECT_EQ(vh.CurrentIndexCount(), 0);

  int clicks = 0;
  catcher->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  TickFrames(1);
  vta::test::Tap("Canvas/Catcher");
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWidgetsTest, BackButtonClosesTheContentOnceUntilItStartsAgain) {
  vta::test::ActionRecorder recorder;
  recorder.Attach();
  engine::SceneObject* back = MakeButton("Back", {0, 0});
  auto* component = back->AddComponent<vta::ReturnToPreviousSceneButton>();
  TickFrames(1);
  vta::test::Tap("Canvas/Back");
  vta::test::Tap("Canvas/Back");
  // Pressing the button directly goes round the pointer path. It must be ignored too, so the guard
  // sits behind the click and not in the touch handling.
  back->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(recorder.Count<vta::VTOpenPreviousContent>(), 1);
  EXPECT_TRUE(component->WasBackButtonPressed());

  // A new button (as the module's scene opens again) closes once more.
  engine::SceneObject* again = MakeButton("Back2", {0, 200});
  // The pressed state belongs to each component, so a new one starts unpressed and the total goes
  // from 1 to 2.
  again->AddComponent<vta::ReturnToPreviousSceneButton>();
  TickFrames(1);
  vta::test::Tap("Canvas/Back2");
  EXPECT_EQ(recorder.Count<vta::VTOpenPreviousContent>(), 2);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
  recorder.Detach();
}

}  // namespace

namespace {

// The back key presses the topmost screen's close button once: the highest canvas's, else the one enabled
// last, skipping one that cannot be pressed or lies on a faded-out panel.
TEST_F(ShellWidgetsTest, TheBackKeyPressesTheTopmostUsableCloseButtonOnce) {
  // The sorting orders, 900 over 100, decide which canvas is on top, whatever the order in which
  // the buttons are made.
  engine::Canvas* dialogCanvas = engine::DefaultControls::CreateCanvas("DialogCanvas", 900);
  engine::Canvas* screenCanvas = engine::DefaultControls::CreateCanvas("ScreenCanvas", 100);
  int screenClosed = 0, panelClosed = 0, dialogClosed = 0;
  // The order of these calls matters: between buttons on the same canvas the one enabled last
  // wins, so the panel's button must be made after the screen's. Each counter is captured by
  // reference and has to outlive its button's clicks.
  auto close = [&](const char* name, engine::Transform& parent, int& count) {
    engine::Button* b = engine::DefaultControls::CreateButton(name, &parent, {128, 128});
    b->onClick.AddListener([&count] { ++count; });
    b->Object().AddComponent<vta::BackKey>();
    return b;
  };
  // The dialog's canvas lies over the screen's although its button came first.
  engine::Button* dialog = close("DialogClose", dialogCanvas->GetTransform(), dialogClosed);
  close("ScreenClose", screenCanvas->GetTransform(), screenClosed);
  engine::SceneObject* panel = engine::DefaultControls::CreateUIObject("Panel", &screenCanvas->GetTransform());
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  close("PanelClose", panel->GetTransform(), panelClosed);
  // The key is released for a frame, so that each call counts as a new press.
  auto back = [&] {
    engine::Input::PressKey(engine::KeyCode::Escape);
    TickFrames(1);
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
    TickFrames(1);
  };
  back();
  EXPECT_EQ(dialogClosed, 1);
  EXPECT_EQ(screenClosed + panelClosed, 0) << "only the dialog over the screen closes";
  // A button that cannot be pressed does not swallow the key; the search goes on to the lower
  // canvas.
  dialog->SetInteractable(false);
  back();
  EXPECT_EQ(panelClosed, 1) << "then the panel opened last on the screen";
  // The dialog stays disabled from the step before, so with the panel faded out the screen's own
  // button is the only one left.
  group->alpha = 0;
  group->blocksRaycasts = false;
  back();
  EXPECT_EQ(screenClosed, 1) << "a faded-out panel's button is not there to press";
  // The counters are never reset, so 1 here means the panel was not pressed a second time.
  EXPECT_EQ(panelClosed, 1);
  EXPECT_EQ(dialogClosed, 1);
}

}  // namespace
