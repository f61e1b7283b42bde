// The Free paint scene as the child meets it: the intro ends, a finger paints on the canvas through the
// event system, the top bar follows the history and replays, the pencil box picks colours, and the close
// button hands the drawing list back. Also the screen pieces every paint activity carries.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "painting/PaintingScenes.h"
#include "painting/engine/DrawingPathList.h"
#include "painting/freepaint/FPScreen.h"
#include "tests/painting/PaintTestSupport.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

using namespace VTFreePaint;

// Runs the free paint scene through taps and drags at screen positions and compares what the
// widgets show with what the store holds. Opening the scene sets the resolution, registers and
// loads it, and waits out the intro; after that the tests reach objects by path and state through
// the shared store. The recording host stands in for the surrounding app and keeps the game data
// handed back on close. A second, lighter fixture tests single screen components without the
// scene.
class FreePaintScreenTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself
    // before it touches the host.
    if (IsSkipped()) return;
    m_host.savePath = DataDir() + "/ContentManager/DrawingsFree/";
    m_host.Install();
  }
  void Open(int width = 1920, int height = 1080) {
    // The size is set before loading because the layout depends on it. One test calls Open twice,
    // so registering and loading the scenes must bear repetition.
    engine::Screen::SetResolution(width, height);
    VTPaintEngine::RegisterPaintingScenes(Eng().Scenes(), Eng().Templates());
    Eng().SceneLoader().LoadScene(VTPaintEngine::FreePaintSceneName);
    TickSeconds(2);
  }
  // The object at the path, inactive ones included.
  static engine::SceneObject* At(const std::string& path) {
    // The part before the first slash names the root and the rest is looked up below it:
    // "FreePaintCanvas/LeftGroup" finds FreePaintCanvas, then LeftGroup. Without a slash the whole
    // path is the root's name. A missing part gives null.
    const size_t slash = path.find('/');
    engine::SceneObject* root = engine::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1));
    return t ? &t->Object() : nullptr;
  }
  engine::Button* Button(const std::string& path) {
    auto* object = At(path);
    return object ? object->GetComponent<engine::Button>() : nullptr;
  }
  // The instance is looked up on each call and must exist, so this is for use after Open and
  // before the close button is pressed.
  FPStore& Store() { return *FPStore::Instance(); }
  RecordingHost m_host;
};

TEST_F(FreePaintScreenTest, AFingerPaintsAfterTheIntroAndCloseHandsBackTheDrawing) {
  Open();
  ASSERT_TRUE(At("DrawingContainer")->ActiveSelf());
  EXPECT_TRUE(At("FreePaintCanvas/LeftGroup")->ActiveSelf());
  // Play has nothing to show until a stroke is recorded; the same button is checked again after
  // the drag.
  EXPECT_FALSE(Button("FreePaintCanvas/RightGroup/PlayButton")->Interactable());

  Drag({600, 540}, {1300, 600}, 6);
  const auto& steps = Store().PaintRecorder()->Steps();
  // A drag records at least a press, one move and a release.
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps.front().Event, VTPaintEngine::PaintEvent::PointerDown);
  EXPECT_EQ(steps.back().Event, VTPaintEngine::PaintEvent::PointerUp);
  EXPECT_TRUE(Button("FreePaintCanvas/RightGroup/PlayButton")->Interactable());
  EXPECT_TRUE(Button("FreePaintCanvas/RightGroup/PrevButton")->Interactable());

  // During the slow replay only close takes presses.
  Tap("FreePaintCanvas/RightGroup/PlayButton");
  EXPECT_TRUE(Store().IsReplaying);
  for (const char* name : {"RightGroup/PlayButton", "RightGroup/PrevButton", "LeftGroup/NewSheetButton",
                           "MiddleGroup/RubberButton"})
    EXPECT_FALSE(Button(std::string("FreePaintCanvas/") + name)->Interactable()) << name;
  EXPECT_TRUE(Button("FreePaintCanvas/CloseButton")->Interactable());
  TickSeconds(3);
  EXPECT_FALSE(Store().IsReplaying);

  Tap("FreePaintCanvas/CloseButton");
  ASSERT_EQ(m_host.closed.size(), 1u);
  // The host receives text, not a list, so it is parsed back before the picture's path can be
  // checked on disk.
  auto list = VTPaintEngine::DrawingPathList::FromGameData(m_host.closed[0]);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->Drawings.size(), 1u);
  EXPECT_TRUE(engine::Files::Exists(list->Drawings[0]));
}

TEST_F(FreePaintScreenTest, APencilPicksItsColourAndClosesTheBox) {
  Open();
  auto* box = At("FreePaintCanvas/PencilBox");
  ASSERT_NE(box, nullptr);
  // The rubber is selected first so that picking a colour can be seen to put it away.
  Tap("FreePaintCanvas/MiddleGroup/RubberButton");
  EXPECT_TRUE(Store().IsRubberSelected);
  Tap("FreePaintCanvas/LeftGroup/ColorPickerButton");
  ASSERT_TRUE(box->ActiveSelf());
  EXPECT_TRUE(box->GetComponent<engine::Animator>()->GetBool("Color_selection"));
  // Pressing the colour picker again changes nothing.
  Tap("FreePaintCanvas/LeftGroup/ColorPickerButton");
  EXPECT_EQ(Store().CurrentUIState, FPUIState::ColorPencilSet);

  auto pencils = At("FreePaintCanvas/PencilSet")->GetComponent<FPPencilSetRenderer>()->Pencils();
  ASSERT_FALSE(pencils.empty());
  const engine::Color picked = pencils[0]->m_Color;
  // The pencil is pressed through its button rather than by a tap, so it does not matter where the
  // box is scrolled to.
  pencils[0]->m_PencilButton->Press();
  EXPECT_EQ(Store().CurrentColor, picked);
  EXPECT_FALSE(Store().IsRubberSelected);
  EXPECT_EQ(At("FreePaintCanvas/LeftGroup/ColorPickerButton/Color")
                ->GetComponent<engine::Image>()->color, picked);
  // The flag drops at once, but the box object stays active while it closes and is switched off
  // only about a second later.
  EXPECT_FALSE(box->GetComponent<engine::Animator>()->GetBool("Color_selection"));
  EXPECT_TRUE(box->ActiveSelf());
  TickSeconds(1.1f);
  EXPECT_FALSE(box->ActiveSelf());
}

TEST_F(FreePaintScreenTest, ThePencilBoxScrollsInQuarterStepsWithinItsEnds) {
  Open();
  Tap("FreePaintCanvas/LeftGroup/ColorPickerButton");
  auto* set = At("FreePaintCanvas/PencilSet")->GetComponent<FPPencilSetRenderer>();
  engine::ScrollRect* scroll = set->m_ScrollView.Get();
  ASSERT_NE(scroll, nullptr);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-3);
  // From 0.5 the presses lead to 0.75 and 1.0, and the third is held at the end. The wait lets
  // each scroll finish before the next press.
  for (int i = 0; i < 3; ++i) {
    Tap("FreePaintCanvas/PencilBox/NextButton");
    TickSeconds(0.6f);
  }
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1.0f, 1e-3);
  // A second press during a running scroll starts again from where the first one had got to.
  Tap("FreePaintCanvas/PencilBox/PrevButton");
  TickSeconds(0.2f);
  const float midway = scroll->HorizontalNormalizedPosition();
  EXPECT_GT(midway, 0.75f);
  EXPECT_LT(midway, 1.0f);
  Tap("FreePaintCanvas/PencilBox/PrevButton");
  TickSeconds(0.6f);
  // The second target is counted from the position reached, not from the first target of 0.75.
  // With midway at 0.9 the scroll ends at 0.65, where counting from the first target would give
  // 0.5.
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), midway - 0.25f, 0.02f);
}

TEST_F(FreePaintScreenTest, ButtonCellsWidenOnlyOnWideScreens) {
  struct Case {
    int width, height;
    float cell;
  };
  // The first size has a ratio of about 1.78 and the second about 1.33; only the first gets the
  // larger cells.
  for (const Case c : {Case{1920, 1080, 140}, Case{1024, 768, 100}}) {
    Open(c.width, c.height);
    auto* group = At("FreePaintCanvas/LeftGroup")->GetComponent<engine::GridLayoutGroup>();
    EXPECT_EQ(group->cellSize, engine::Vector2(c.cell, c.cell)) << c.width << "x" << c.height;
  }
}

TEST_F(FreePaintScreenTest, ANewSheetHidesTheCanvasForTwoSecondsAndStartsItEmpty) {
  Open();
  Drag({600, 540}, {1300, 540}, 4);
  // A copy is needed, because the store replaces its name when the new sheet begins.
  const std::string before = Store().CurrentDrawingName;
  TickSeconds(1.5f);  // a new name
  Tap("FreePaintCanvas/LeftGroup/NewSheetButton");
  engine::SceneObject* container = At("FreePaintCanvas")->GetComponent<FPCanvasRenderer>()->_DrawingContainer.Get();
  ASSERT_NE(container, nullptr);
  EXPECT_FALSE(container->ActiveSelf());
  EXPECT_NE(Store().CurrentDrawingName, before);
  // The recording is emptied at once, while the canvas is still hidden.
  EXPECT_EQ(Store().PaintRecorder()->Steps().size(), 0u);
  TickSeconds(2.1f);
  EXPECT_TRUE(container->ActiveSelf());
  auto* painter = container->GetComponentInChildren<FPPaintingRenderer>();
  // An empty sheet is fully transparent. The fatal check stops at the first painted pixel instead
  // of reporting each one.
  for (auto p : painter->m_RenderTexture->Pixels()) ASSERT_EQ(p.a, 0);
}

class PaintScreenPiecesTest : public EngineFixture {};

TEST_F(PaintScreenPiecesTest, TheIntroNotifierFiresOnceAndTheListenerSkipsMissingActions) {
  int fired = 0;
  // The notifier fires on the first update at or past 0.98: 0.5 and 0.979 are too early, 0.98
  // fires, and 0.99 and 1.5 must not fire again.
  VTPaintEngine::IntroAnimNotifier notifier(0.98f, [&] { ++fired; });
  engine::AnimatorStateInfo info;
  auto* animator = engine::SceneObject::Create("Camera")->AddComponent<engine::Animator>();
  for (float t : {0.5f, 0.979f, 0.98f, 0.99f, 1.5f}) {
    info.normalizedTime = t;
    notifier.OnStateUpdate(*animator, info, 0);
  }
  EXPECT_EQ(fired, 1);

  VTPaintEngine::AnimationEventListener listener;
  listener.Actions = {[&] { fired += 10; }, nullptr};
  // Only index 0 has something to run. Index 1 holds an empty action and -1 and 2 lie outside the
  // list, so the count goes from 1 to 11.
  for (int i : {-1, 0, 1, 2}) listener.ExecuteAction(i);
  EXPECT_EQ(fired, 11);
}

TEST_F(PaintScreenPiecesTest, TheCameraFollowsAFractionOfTheDeviceRotation) {
  auto* camera = engine::SceneObject::Create("Camera")->AddComponent<VTPaintEngine::CameraGyroscope>();
  engine::Input::SetGyroAttitude(engine::Quaternion::Euler(0, 40, 0));
  // The present attitude becomes the zero point, so a device already turned by 40 degrees leaves
  // the camera unrotated.
  camera->SetBaseGyroAttitude();
  TickFrames(1);
  EXPECT_EQ(camera->Object().GetTransform().LocalRotation(), engine::Quaternion::Identity());
  EXPECT_TRUE(engine::Input::GyroEnabled());
  // 40 degrees further about y: about 2 degrees, turned about x on the camera (x and y exchanged).
  engine::Input::SetGyroAttitude(engine::Quaternion::Euler(0, 80, 0));
  TickFrames(1);
  const engine::Vector3 e = camera->Object().GetTransform().LocalRotation().EulerAngles();
  EXPECT_NEAR(e.x, 2.0f, 0.1f);
  EXPECT_NEAR(e.y, 0.0f, 0.01f);
  // Switching the camera object off must also switch the gyroscope off, which the camera had
  // turned on.
  camera->Object().SetActive(false);
  EXPECT_FALSE(engine::Input::GyroEnabled());
}

}  // namespace
}  // namespace vta::test
