// Injected input as frames see it, the screen's orientation rules, and camera projections.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/RenderTexture.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Covers three parts of the engine that stand for the device: injected input, the screen, and the
// camera's conversions between world, viewport and pixels. Touches, keys and typed text are queued
// by the injecting calls and become visible on the next TickFrames, while sensor values, screen
// changes and projections can be read back at once. Input, Screen and QualitySettings are static,
// so their state has to be reset with each engine; tests that check this call TearDown and SetUp
// themselves.
class InputTest : public vta::test::EngineFixture {};

TEST_F(InputTest, TapInjectedAtOnceIsSeenAsBeganThenEndedThenGone) {
  Input::BeginTouch(0, {10, 20});
  // The touch ends before any frame has seen it begin, so the end is held back for a frame;
  // applied together, the tap would be lost to code that polls once a frame.
  Input::EndTouch(0);
  TickFrames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
  TickFrames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  TickFrames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, MovesAddUpWithinAFrameAndStandStillAfter) {
  Input::BeginTouch(3, {0, 0});
  TickFrames(1);
  // Positions are absolute, so the delta runs from (0, 0) to the last one, (5, 7); adding the two
  // moves up as steps would give (10, 7).
  Input::MoveTouch(3, {5, 0});
  Input::MoveTouch(3, {5, 7});
  TickFrames(1);
  // The argument is an index among the current touches, not the finger's id, which is 3 here.
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 3);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, Vector2(5, 7));
  TickFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

  Input::MoveTouch(9, {1, 1});  // a finger that is not down
  TickFrames(1);
  EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTest, KeysAndMouseButtonsReportEdgesForOneFrame) {
  Input::PressKey(KeyCode::Escape);
  // As with a quick tap, the release waits a frame, so the first tick shows the key down and held
  // and the second shows it up.
  Input::ReleaseKey(KeyCode::Escape);
  Input::PressMouseButton(0);
  TickFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  TickFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  // The button was never released, so it stays held while its down edge is already gone.
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  TickFrames(1);
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetMouseButton(7));  // no such button
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
  Input::TypeText("hé");
  Input::PressKey(KeyCode::Backspace);
  TickFrames(1);
  // Backspace arrives as a character in the typed text, after what was typed before it, and the
  // accented letter comes through whole.
  EXPECT_EQ(Input::InputString(), "hé\b");
  TickFrames(1);
  EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputTest, GyroscopeReadsNeutralWhileDisabled) {
  // Values set while the gyroscope is off are kept but hidden: enabling it below reveals them
  // without setting them again.
  Input::SetGyroAttitude(Quaternion::Euler(10, 20, 30));
  Input::SetGyroGravity({0, 0, -1});
  EXPECT_EQ(Input::Gyro().attitude, Quaternion::Identity());
  Input::SetGyroEnabled(true);
  EXPECT_EQ(Input::Gyro().attitude, Quaternion::Euler(10, 20, 30));
  EXPECT_EQ(Input::Gyro().gravity, Vector3(0, 0, -1));
  Input::SetAcceleration({0.5f, 0, -0.5f});
  EXPECT_EQ(Input::Acceleration(), Vector3(0.5f, 0, -0.5f));
  Input::Vibrate();
  EXPECT_EQ(Input::VibrationCount(), 1);
}

TEST_F(InputTest, EverythingIsForgottenBetweenEngines) {
  Input::BeginTouch(0, {1, 1});
  Input::SetGyroEnabled(true);
  TickFrames(1);
  // Replaces the engine in the middle of the test. The two calls belong together, because the
  // fixture runs its own TearDown once more at the end and needs a live engine then.
  TearDown();
  SetUp();
  TickFrames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GyroEnabled());
  Input::BeginTouch(0, {2, 2});
  TickFrames(1);
  EXPECT_EQ(Input::TouchCount(), 1);  // the new engine applies input too
}

class ScreenTest : public vta::test::EngineFixture {};

TEST_F(ScreenTest, FixedOrientationTurnsTheScreenAndAutoRotationFollowsAllowedTurns) {
  // Given as landscape; the portrait orientation below swaps the sides to 1080 x 1920.
  Screen::SetResolution(1920, 1080);
  Screen::SetOrientation(ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
  Screen::RotateDevice(ScreenOrientation::LandscapeLeft);  // ignored: the orientation is fixed
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);

  Screen::SetOrientation(ScreenOrientation::AutoRotation);
  EXPECT_EQ(Screen::RequestedOrientation(), ScreenOrientation::AutoRotation);
  // Auto-rotation alone turns nothing: the screen keeps its last orientation until the device is
  // rotated.
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
  Screen::SetAutorotateToPortrait(false);
  Screen::SetAutorotateToPortraitUpsideDown(false);
  // Only the two portrait turns were ruled out, so this one is followed and the width returns to
  // 1920.
  Screen::RotateDevice(ScreenOrientation::LandscapeRight);
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeRight);
  EXPECT_EQ(Screen::Width(), 1920);
  Screen::RotateDevice(ScreenOrientation::Portrait);  // not allowed
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeRight);
}

TEST_F(ScreenTest, SleepTimeoutAndSyncCountReturnToDefaultsForANewEngine) {
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  QualitySettings::SetVSyncCount(0);
  EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::NeverSleep);
  EXPECT_EQ(QualitySettings::VSyncCount(), 0);
  // Both values differ from their defaults at this point, so the checks after the restart cannot
  // pass by chance.
  TearDown();
  SetUp();
  EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::SystemSetting);
  EXPECT_EQ(QualitySettings::VSyncCount(), 1);
}

class CameraTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    // The engine has to be up before a scene object can be made.
    EngineFixture::SetUp();
    // Gives an aspect of 2, which the numbers in ProjectionOfKnownPoints rely on.
    Screen::SetResolution(800, 400);
    SceneObject* obj = SceneObject::Create("Main Camera");
    obj->SetTag("MainCamera");
    cam = obj->AddComponent<Camera>();
    // Off the origin and turned about two axes, so that a slip in handling position or rotation
    // shows up in the round trips.
    obj->GetTransform().SetPosition({1, 2, -10});
    obj->GetTransform().SetEulerAngles({10, 30, 0});
  }
  Camera* cam = nullptr;
};

TEST_F(CameraTest, MainIsTheTaggedCamera) {
  SceneObject::Create("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cam);
  cam->SetEnabled(false);
  // The untagged camera is still enabled, yet it is not taken as a substitute.
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, ConversionsRoundTripInBothProjections) {
  const Vector3 points[] = {{0, 0, 0}, {3, -1, 5}, {-4, 6, 20}};
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (Vector3 p : points) {
      SCOPED_TRACE(std::string(ortho ? "orthographic " : "perspective ") + ToString(p));
      // The z of the screen point carries the depth; without it ScreenToWorldPoint could not tell
      // which point along the ray is meant.
      Vector3 s = cam->WorldToScreenPoint(p);
      Vector3 back = cam->ScreenToWorldPoint(s);
      EXPECT_NEAR(back.x, p.x, 1e-3);
      EXPECT_NEAR(back.y, p.y, 1e-3);
      EXPECT_NEAR(back.z, p.z, 1e-3);
      Vector3 v = cam->WorldToViewportPoint(p);
      Vector3 s2 = cam->ViewportToScreenPoint(v);
      EXPECT_NEAR(s2.x, s.x, 1e-2);
      EXPECT_NEAR(s2.y, s.y, 1e-2);
      // The ray through the point's screen position passes through the point.
      Ray ray = cam->ScreenPointToRay(s);
      Vector3 toPoint = p - ray.origin;
      // The dot product is the distance along the ray to the spot nearest the point, which holds
      // only because the direction has length 1.
      Vector3 closest = ray.GetPoint(Vector3::Dot(toPoint, ray.direction));
      EXPECT_NEAR(Vector3::Distance(closest, p), 0, 1e-3);
    }
  }
}

TEST_F(CameraTest, ProjectionOfKnownPoints) {
  cam->GetTransform().SetPosition({0, 0, 0});
  cam->GetTransform().SetRotation(Quaternion::Identity());
  cam->fieldOfView = 90;  // half height at distance d is d
  // x = 0 lands in the middle of 800 pixels, at 400; y = 10 at distance 10 is the full half
  // height, so it lands on the top edge, also 400.
  Vector3 s = cam->WorldToScreenPoint({0, 10, 10});
  EXPECT_NEAR(s.x, 400, 1e-3);
  EXPECT_NEAR(s.y, 400, 1e-3);  // top edge
  EXPECT_NEAR(s.z, 10, 1e-5);
  Vector3 v = cam->WorldToViewportPoint({20, 0, 10});  // aspect 2: half width at distance 10 is 20
  EXPECT_NEAR(v.x, 1, 1e-5);

  cam->orthographic = true;
  cam->orthographicSize = 5;
  // The half height is 5 at any depth, so y = 5 is the top edge even at 100. The half width is 5 *
  // 2 = 10, which puts x = -10 on the left edge.
  EXPECT_NEAR(cam->WorldToViewportPoint({0, 5, 100}).y, 1, 1e-5);
  EXPECT_NEAR(cam->WorldToViewportPoint({-10, 0, 1}).x, 0, 1e-5);

  // A viewport rectangle and a render texture change the pixel rectangle.
  cam->rect = Rect(0.5f, 0, 0.5f, 1);
  // The right half of 800 x 400 starts at 0.5 * 800 = 400 and is 400 wide and 400 high, hence the
  // aspect of 1.
  EXPECT_EQ(cam->PixelRect(), Rect(400, 0, 400, 400));
  EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f);
  cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
  // The same fractions now apply to the texture's 256 x 128 instead of the screen: 0.5 * 256 =
  // 128.
  EXPECT_EQ(cam->PixelRect(), Rect(128, 0, 128, 128));
}

}  // namespace
