// The animated drawings' shell and engine: the store on the host and alone, the music, the finished
// drawing's picture, the paper sheet, reset and close; and where its drawing manager differs.

#include <gtest/gtest.h>

#include "devtools/VTInterfaceTester.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/drawing/LineRenderer.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/DefaultControls.h"
#include "shapedrawing/animated/ADScreen.h"
#include "shapedrawing/physics/PDHost.h"
#include "tests/shapedrawing/animated/AnimatedDrawingsFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

using namespace VTAnimatedDrawings;

// The helpers look their objects up in the loaded scene on each call and dereference them
// unchecked, so Open has to come first.
class ADStoreAndScreenTest : public AnimatedDrawingsFixture {
 protected:
  engine::Animator& Paper() const { return *engine::FindObjectOfType<ADPaperSheetRenderer>()->_Animator; }
  engine::Animator& TemplatePicture() const { return *engine::FindObjectOfType<ADTemplateRenderer>()->_Animator; }
  float Music() const { return store->_BackgroundMusic->Volume(); }
};

TEST_F(ADStoreAndScreenTest, ReadsTheHostContextAndAnnouncesTheBackgroundOnce) {
  Open();
  // The fixture sets the number 12; the store keeps it as text.
  EXPECT_EQ(store->ChildID, "12");
  EXPECT_EQ(store->AppContextData.ContentSavePath, context.ContentSavePath);
  EXPECT_EQ(log.EventCount<ADBackgroundAnimFinished>(), 0);
  // Nothing is announced right after opening; the event comes within the next 2.1 seconds.
  TickSeconds(2.1f);
  EXPECT_EQ(log.EventCount<ADBackgroundAnimFinished>(), 1);
  // Dispatched, it is not handled; nor is any foreign action.
  const int events = static_cast<int>(log.Events<Flux::IFluxEvent>().size());
  // The total of recorded events is compared before and after, so a reaction of any kind to either
  // action would show.
  Dispatch<ADBackgroundAnimFinished>();
  VTPhysicsDrawings::PDDispatcher::Instance().Dispatch(std::make_shared<VTPhysicsDrawings::PDReset>());
  EXPECT_EQ(static_cast<int>(log.Events<Flux::IFluxEvent>().size()), events);
}

TEST_F(ADStoreAndScreenTest, RunAloneTheSubstituteHostSuppliesTheContext) {
  // The fixture's context is removed before Open, so the ID "1" below can come only from the
  // substitute host, not from the scripted 12.
  VTExternal::VTExternalInterface::Instance().GetAppContext = nullptr;
  VTInterfaceTester::InstallForPhysicsDrawings();
  Open();
  EXPECT_EQ(store->ChildID, "1");
  EXPECT_EQ(VTInterfaceTester::SaveFolder.Get(), "AnimatedDrawings");
  // This is a global, so it is cleared here and does not carry over into later tests.
  VTPhysicsDrawings::StandAloneHost = nullptr;
}

TEST_F(ADStoreAndScreenTest, TheFinishedPictureShowsForASecondAndAHalfAfterEachLoad) {
  Open();
  EXPECT_EQ(log.EventCount<ADDrawingLoaded>(), 1);
  EXPECT_TRUE(log.Events<ADDrawingLoaded>().back()->Template) << "the sheet's finished picture";
  EXPECT_FALSE(TemplatePicture().GetBool("Hidden"));
  TickSeconds(1.0f);
  // The first load's hide is due at 1.5 s, and this load at about 1.0 s sets a new one for about
  // 2.5 s. The picture must therefore still show at 2.0 s and be hidden at 2.6 s.
  Holder().Next();  // a second load within 1.5 s
  TickSeconds(1.0f);
  EXPECT_FALSE(TemplatePicture().GetBool("Hidden")) << "the first hide task was stopped";
  TickSeconds(0.6f);
  EXPECT_TRUE(TemplatePicture().GetBool("Hidden"));
}

// The animators of the scene carry the picture and the sheet: the finished picture shrinks away once
// hidden, the sheet with its step guides slides down when the figure comes alive and a new one slides in.
TEST_F(ADStoreAndScreenTest, TheFinishedPictureHidesAndTheSheetMovesOn) {
  Open();
  engine::Transform& picture = TemplatePicture().GetTransform();
  engine::Transform& paper = Paper().GetTransform();
  const engine::Vector3 home = paper.LocalPosition();
  EXPECT_FLOAT_EQ(picture.LocalScale().x, 1);
  // Covers the 1.5 s until the hide and leaves 0.7 s for the shrinking to play out.
  TickSeconds(2.2f);
  EXPECT_NEAR(picture.LocalScale().x, 0, 1e-3f) << "hidden 1.5 s after the load";

  for (float y : {2.0f, 0.0f, -2.0f}) Line(y);
  ASSERT_EQ(log.EventCount<ADDrawingComplete>(), 1);
  TickSeconds(1.2f);
  EXPECT_LT(paper.LocalPosition().y, home.y - 900) << "the sheet went down";
  EXPECT_EQ(Holder().CenterStepImage->GetTransform().Parent(), &paper) << "the guides go with the sheet";

  Holder().Next();
  // Only a few frames pass, so the sheet is caught near the start of its slide, still far to the
  // right of its home position.
  TickFrames(3);
  EXPECT_GT(paper.LocalPosition().x, 500) << "the next sheet comes in from the right";
  EXPECT_NEAR(picture.LocalScale().x, 1, 1e-3f) << "the next finished picture shows";
  TickSeconds(1.2f);
  EXPECT_NEAR(paper.LocalPosition().x, home.x, 1);
  EXPECT_NEAR(paper.LocalPosition().y, home.y, 1);
}

TEST_F(ADStoreAndScreenTest, CompletionLowersTheMusicUntilTheNextLoad) {
  Open();
  // Read before any drawing is completed, as this is the volume the next load has to bring back.
  const float original = Music();
  EXPECT_FLOAT_EQ(store->OriginalVolume(), original);
  for (float y : {2.0f, 0.0f, -2.0f}) Line(y);  // the fish's three steps
  ASSERT_EQ(log.EventCount<ADDrawingComplete>(), 1);
  // No value is passed with the event, so the fixture's text ends at the label. Comparing the
  // whole list also shows that nothing else was reported.
  EXPECT_EQ(analytics, std::vector<std::string>{"Animated Drawings/Drawing Completed/Fish"});
  EXPECT_FLOAT_EQ(Music(), ADStore::CompletedMusicVolume);
  EXPECT_TRUE(Paper().GetBool("Sheet_down"));

  Tap("AnimatedDrawingsCanvas/ResetButton");
  EXPECT_FLOAT_EQ(Music(), ADStore::CompletedMusicVolume) << "a reset leaves the music lowered";
  EXPECT_FALSE(Paper().GetBool("Sheet_down"));
  EXPECT_FALSE(Sheet()->IsDone);
  Holder().Next();
  TickFrames(1);
  EXPECT_FLOAT_EQ(Music(), original);
}

TEST_F(ADStoreAndScreenTest, CloseResetsDisposesAndHandsBackNoGameData) {
  Open();
  // One of three steps: the sheet is closed while its drawing is unfinished.
  Line(2);
  Tap("AnimatedDrawingsCanvas/CloseButton");
  EXPECT_EQ(log.EventCount<ADReset>(), 1);
  EXPECT_TRUE(analytics.empty()) << "closing reports nothing";
  // Closing calls the host exactly once, with empty data.
  EXPECT_EQ(closed, std::vector<std::string>{""});
  EXPECT_FALSE(ADStore::InstanceExists());
  // The store no longer exists, so the fixture's pointer to it is dropped.
  store = nullptr;
}

TEST_F(ADStoreAndScreenTest, AudioPlayerLoopsTheDrawingSoundWhileTheFingerIsDown) {
  Open();
  auto* audio = engine::FindObjectOfType<ADAudioPlayer>();
  // Pressed without a release, so the finger stays down while the loop is checked.
  PressAt({-2, 2});
  EXPECT_TRUE(audio->_AudioSourceLoop->IsPlaying());
  EXPECT_TRUE(audio->_AudioSourceLoop->clip == audio->_Draw);
  Dispatch<ADStopAudioShot>(ADAudioType::Explosion);
  EXPECT_TRUE(audio->_AudioSourceLoop->IsPlaying()) << "another type leaves the loop playing";
  ReleaseMouse();
  TickFrames(1);
  EXPECT_FALSE(audio->_AudioSourceLoop->IsPlaying());
}

// Whether a stroke may begin is decided where it is pressed: a NoDraw tag or a layer in the
// manager's mask refuses it. Each element gets only one of the two marks, so each rule is tested
// alone.
TEST_F(ADStoreAndScreenTest, StrokesAreRefusedOnListedScreenElementsButAlwaysFinished) {
  Open();
  ADDrawingManager& manager = *store->DrawingManager();
  // The fixed start values win over the scene's.
  EXPECT_TRUE(manager.IsPermanent);
  EXPECT_EQ(manager.OverlapHandling, VTPhysicsDrawings::PDOverlapHandlingChoices::FollowTheEdge);
  EXPECT_FALSE(manager.FreezeWhileDrawing) << "the scene's settings turned it off one step later";

  engine::Canvas* canvas = engine::FindObjectOfType<engine::Canvas>();
  engine::Image* tagged = engine::DefaultControls::CreateImage("Tagged", &canvas->GetTransform(), {300, 200}, {-500, -350});
  tagged->Object().SetTag("NoDraw");
  // Layer 0 is not in the mask set below, so only the tag can refuse the first stroke.
  tagged->Object().SetLayer(0);
  manager.LayerMask = 1 << engine::LayerMask::kUI;
  // The number grows by one for a stroke that is drawn, so an unchanged number means the stroke
  // was refused.
  const int before = manager.CloneNumber();
  Stroke({{-5, -3.5f}, {-4, -3.5f}});
  EXPECT_EQ(manager.CloneNumber(), before) << "tagged element";
  engine::Image* layered = engine::DefaultControls::CreateImage("Layered", &canvas->GetTransform(), {300, 200}, {500, -350});
  layered->Object().SetLayer(engine::LayerMask::kUI);
  Stroke({{4.5f, -3.5f}, {5.5f, -3.5f}});
  EXPECT_EQ(manager.CloneNumber(), before) << "element on a listed layer";

  // The next stroke draws again, and one lifted over an element still finishes.
  Stroke({{-1, 3}, {2, 3}, {4.8f, -3.4f}});
  // Pressed on free paper at (-1, 3) and lifted over the layered element: the stroke counts,
  // because the element matters at the start only.
  EXPECT_EQ(manager.CloneNumber(), before + 1);
  // Neither the refused strokes nor the finished one may leave movement frozen.
  EXPECT_FALSE(ADFreezeMoving::Freeze());
  EXPECT_EQ(Sheet()->SheetSceneObjects.size(), 1u) << "the stroke reached the sheet";
}

TEST_F(ADStoreAndScreenTest, TiltGravityActsOnlyWhileTheGyroscopeIsOff) {
  Open();
  engine::Input::SetGyroEnabled(true);
  // A value set by hand that would be overwritten within the two frames if the tilt were acting.
  engine::Physics2D::SetGravity({0, -9.81f});
  TickFrames(2);
  EXPECT_FLOAT_EQ(engine::Physics2D::Gravity().y, -9.81f);
  engine::Input::SetGyroEnabled(false);
  TickFrames(2);
  const engine::Vector3 reading = engine::Input::Gyro().gravity;
  // Tilt gravity is the reading times 9.8, not 9.81; the tolerance of 1e-4 is fine enough to tell
  // a reading of -1, giving -9.8, from the value set above.
  EXPECT_NEAR(engine::Physics2D::Gravity().x, 9.8f * reading.x, 1e-4f);
  EXPECT_NEAR(engine::Physics2D::Gravity().y, 9.8f * reading.y, 1e-4f);
}

}  // namespace
}  // namespace vta::test
