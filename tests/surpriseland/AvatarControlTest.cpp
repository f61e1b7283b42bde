// The avatar walked over a real navigation mesh: taps (accepted, refused, on a screen control), the joystick,
// star pick-up with its voice, being placed and switched on and off, foot placement, footstep markers,
// the follow camera and the tuning panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "appbase/components/VTTouchInputModule.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Camera.h"
#include "engine/space/Collider.h"
#include "engine/space/NavMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/Toolkit/containers/VTRecycler.h"
#include "surpriseland/SLActions.h"
#include "surpriseland/island/SLIslandStar.h"
#include "surpriseland/navigation/AvatarController.h"
#include "surpriseland/navigation/AvatarFeetHandler.h"
#include "surpriseland/navigation/AvatarMover.h"
#include "surpriseland/navigation/AvatarPathTracker.h"
#include "surpriseland/navigation/AvatarRig.h"
#include "surpriseland/navigation/GameCameraControl.h"
#include "surpriseland/navigation/VTSurpriselandDebug.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

namespace vta {
namespace {

using engine::Vector2;
using engine::Vector3;

// Builds a small world for each test: a floor with a navigation mesh, a camera looking straight
// down, a joystick and button on an overlay, and an avatar ready to walk. World points are turned
// into screen points, so taps go through the real input path.
class AvatarControlTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The recorder attaches after the engine is up and, in TearDown, detaches before the engine
    // goes down.
    recorder.Attach();
    engine::SceneObject* events = engine::SceneObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<VTTouchInputModule>();
    // A 20 x 20 walkable floor round the origin, and a platform off the mesh at x = 30.
    engine::SceneObject* level = engine::SceneObject::Create("Level");
    // The box is 1 high and centred at y = -0.5, so its top is at 0, the height the tests tap at.
    // It reaches from -10 to 10 in x and z.
    Floor(level, {0, -0.5f, 0}, {20, 1, 20});
    surface = level->AddComponent<engine::NavMeshSurface>();
    surface->agentRadius = 0.4f;
    // A fatal failure here also keeps the test body from running, so no test works with half a
    // fixture.
    ASSERT_TRUE(surface->BuildNavMesh());
    // Made after the mesh was built, so its collider can be hit by a tap but no path leads to it.
    // It covers x from 27 to 33 and z from -3 to 3.
    Floor(nullptr, {30, -0.5f, 0}, {6, 1, 6});

    engine::SceneObject* cameraObject = engine::SceneObject::Create("Camera");
    camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->GetTransform().SetPosition({10, 40, 0});
    // The view direction is straight down, parallel to the usual up vector, so +z is given as the
    // top of the picture instead.
    cameraObject->GetTransform().LookAt({10, 0, 0}, {0, 0, 1});

    canvas = engine::DefaultControls::CreateCanvas("Overlay", 10);
    joystick = engine::DefaultControls::CreateImage("Joystick", &canvas->GetTransform(), {300, 300}, {-700, -300})
                   ->Object()
                   .AddComponent<engine::Joystick>();
    button = engine::DefaultControls::CreateButton("Button", &canvas->GetTransform(), {200, 200}, {700, 300}, "B");

    tracker = engine::SceneObject::Create("Target");
    invalid = engine::SceneObject::Create("Invalid");
    avatar = EquipAvatar(*MakePlainAvatar(nullptr));
    // The clip lengths matter to the tests: a 0.2 s click is over after half a second, and the 0.5
    // s voice after one second.
    avatar->m_ValidClick = Clip("valid", 0.2f);
    avatar->m_InvalidClick = Clip("invalid", 0.2f);
    avatar->m_StarClaim = Clip("voice", 0.5f);
    avatar->Initialize(tracker, invalid, camera, joystick);
    TickFrames(1);
    // The switch takes effect only in a later frame, so two frames pass before a test may expect
    // the avatar to walk.
    avatar->ToggleNavigation(true);
    TickFrames(2);
  }
  void TearDown() override {
    recorder.Detach();
    EngineFixture::TearDown();
  }

  // A null parent puts the floor at the top level. The walkable height is at.y plus half of
  // size.y.
  static engine::SceneObject* Floor(engine::SceneObject* parent, Vector3 at, Vector3 size) {
    engine::SceneObject* o = engine::SceneObject::Create("Floor", parent ? &parent->GetTransform() : nullptr);
    o->GetTransform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = size;
    return o;
  }
  // A mono clip at 8000 samples a second: 0.2 s makes 1600 samples.
  static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
    return engine::AudioClip::Create(name, static_cast<int>(seconds * 8000), 1, 8000, false);
  }
  // Drops the depth, leaving the pixel at which the camera sees the world point.
  Vector2 Screen(Vector3 world) const {
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Vector3 AvatarAt() const { return avatar->GetTransform().Position(); }

  test::ActionRecorder recorder;
  engine::NavMeshSurface* surface = nullptr;
  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Joystick* joystick = nullptr;
  engine::Button* button = nullptr;
  // The marker shown at the target of an accepted tap; the one below it is for refused taps.
  engine::SceneObject* tracker = nullptr;
  engine::SceneObject* invalid = nullptr;
  AvatarController* avatar = nullptr;
};

TEST_F(AvatarControlTest, ATapOnReachableGroundWalksThereAndTheMarkerGoesOnArrival) {
  ASSERT_TRUE(avatar->CanNavigate());
  // The target is about 7.2 from the origin, where the avatar stands, so the five seconds below
  // demand an average of at least about 1.3 a second.
  test::TapAt(Screen({6, 0, 4}));
  ASSERT_TRUE(avatar->HasPath());
  EXPECT_TRUE(tracker->ActiveSelf());
  EXPECT_LT(Vector3::Distance(tracker->GetTransform().Position(), {6, 0, 4}), 0.3f);
  EXPECT_FALSE(invalid->ActiveSelf());
  EXPECT_TRUE(avatar->m_StarClaimSource->IsPlaying());  // the accept sound, at the avatar
  TickSeconds(5);
  EXPECT_FALSE(avatar->HasPath());
  EXPECT_FALSE(tracker->ActiveSelf());
  // Looser than the marker's 0.3, because the avatar may stop a little short of its target.
  EXPECT_LT(Vector3::Distance(AvatarAt(), {6, 0, 4}), 0.8f);
}

TEST_F(AvatarControlTest, RefusedTapsShowTheMarkerUntilTwoSecondsAfterTheLastWithOneSound) {
  test::TapAt(Screen({30, 0, 0}));  // ground the mesh cannot reach
  EXPECT_FALSE(avatar->HasPath());
  EXPECT_TRUE(invalid->ActiveSelf());
  EXPECT_TRUE(avatar->m_StarClaimSource->IsPlaying());
  // Half a second lets the 0.2 s click end, so a sound heard after the second tap would have to be
  // a new one.
  TickSeconds(0.5f);
  EXPECT_FALSE(avatar->m_StarClaimSource->IsPlaying());
  test::TapAt(Screen({31, 0, 1}));
  EXPECT_FALSE(avatar->m_StarClaimSource->IsPlaying());  // within a second of the last click sound
  EXPECT_LT(Vector3::Distance(invalid->GetTransform().Position(), {31, 0, 1}), 0.3f);
  // About 2.3 s after the first tap but only 1.8 s after the second: the marker is still there
  // because the second tap restarted its two seconds. The 0.4 s that follow bring it to 2.2 s,
  // past the limit.
  TickSeconds(1.8f);
  EXPECT_TRUE(invalid->ActiveSelf());
  TickSeconds(0.4f);
  EXPECT_FALSE(invalid->ActiveSelf());
  // Refused taps must not move the avatar from the origin at all.
  EXPECT_LT(AvatarAt().Magnitude(), 0.1f);
}

TEST_F(AvatarControlTest, ATapOnAScreenControlDoesNotWalk) {
  // The button lies over the floor: the tap is the button's.
  const Vector2 at = engine::RectTransformUtility::ScreenCenter(*button->GetComponent<engine::RectTransform>(), nullptr);
  test::TapAt(at);
  EXPECT_FALSE(avatar->HasPath());
  // The refused marker stays off too: a tap on a control is not a refused walk but no walking tap
  // at all.
  EXPECT_FALSE(invalid->ActiveSelf());
}

TEST_F(AvatarControlTest, TheJoystickStopsAPathAndWalksTheAvatar) {
  test::TapAt(Screen({-6, 0, -6}));
  ASSERT_TRUE(avatar->HasPath());
  const Vector2 pad = engine::RectTransformUtility::ScreenCenter(*joystick->GetComponent<engine::RectTransform>(), nullptr);
  test::PressAt(pad);
  // The pad is 300 high, so 140 above its centre is a nearly full push that still lies on it.
  test::MoveTo(pad + Vector2(0, 140), 3);
  ASSERT_TRUE(joystick->Pressed());
  EXPECT_FALSE(avatar->HasPath());
  EXPECT_FALSE(tracker->ActiveSelf());
  // Measured only after the path is gone, so the distance covered in the next second comes from
  // the joystick alone.
  const Vector3 before = AvatarAt();
  TickSeconds(1);
  EXPECT_GT(Vector3::Distance(AvatarAt(), before), 1.0f);
  EXPECT_FALSE(avatar->PointClickActive());
  test::Release();
  TickSeconds(0.5f);
  EXPECT_FALSE(joystick->Pressed());
}

TEST_F(AvatarControlTest, JoystickDirectionFollowsTheCameraAndSteersOnlyPastThreshold) {
  // The camera looks down with its top towards +z: forward (0, -1, 0) levelled to the avatar's, right +x.
  const Vector3 f = camera->GetTransform().Forward(), r = camera->GetTransform().Right();
  // The expected vectors take x and z from the camera and y from the avatar. With a level avatar y
  // is 0, and the camera's forward flattens to about zero, so the cases come to roughly zero, +x,
  // -x and -x.
  const float ownY = avatar->GetTransform().Forward().y;
  const Vector3 lf{f.x, ownY, f.z}, lr{r.x, ownY, r.z};
  struct Case {
    float h, v;
    Vector3 expected;
  };
  const Case cases[] = {
      {0.2f, 1, lf},                        // a small sideways push does not steer
      {0.8f, 1, (lf + lr * 0.8f).Normalized()},
      {0.8f, -1, (lf - lr * 0.8f).Normalized()},
      {-0.5f, 0, (lr * -0.5f).Normalized()},
  };
  for (const Case& c : cases) EXPECT_EQ(avatar->JoystickDirection(c.h, c.v), c.expected) << c.h << "," << c.v;
}

TEST_F(AvatarControlTest, StarsAreClaimedOnTouchAndTheVoicePlaysOncePerFiveSeconds) {
  // Makes a star with a trigger collider and lets Init place it from the data, as the test needs
  // it right on the avatar.
  auto star = [&](int id, Vector3 at) {
    engine::SceneObject* o = engine::SceneObject::Create("Star" + std::to_string(id));
    auto* collider = o->AddComponent<engine::SphereCollider>();
    collider->isTrigger = true;
    auto* s = o->AddComponent<SLIslandStar>();
    SLIslandStarData data;
    data.m_StarID = id;
    data.m_Position = at;
    s->Init(data, nullptr);
    return s;
  };
  // The star overlaps the avatar at once, so no walking is needed and three frames are enough for
  // the claim.
  star(1, AvatarAt() + Vector3(0, 0.5f, 0));
  TickFrames(3);
  ASSERT_EQ(recorder.Count<SLClaimStar>(), 1);
  EXPECT_FALSE(avatar->m_VoiceSource->IsPlaying());
  // The voice starts about a second after the claim, so it is silent right after it and playing at
  // 1.1 s. One more second outlasts the 0.5 s clip.
  TickSeconds(1.1f);
  EXPECT_TRUE(avatar->m_VoiceSource->IsPlaying());
  TickSeconds(1);
  EXPECT_FALSE(avatar->m_VoiceSource->IsPlaying());
  // A second star 2 s after the first: claimed, but no voice.
  star(2, AvatarAt() + Vector3(0, 0.5f, 0));
  // Long enough for a voice to have started after the usual delay. The second claim falls inside
  // the five seconds, so it counts without a sound.
  TickSeconds(1.5f);
  EXPECT_EQ(recorder.Count<SLClaimStar>(), 2);
  EXPECT_FALSE(avatar->m_VoiceSource->IsPlaying());
}

TEST_F(AvatarControlTest, RepositionKeepsWalkingAllowedAndToggleActsAFrameLater) {
  test::TapAt(Screen({6, 0, 0}));
  ASSERT_TRUE(avatar->HasPath());
  avatar->Reposition({-5, 0, 5}, {0, 90, 0});
  EXPECT_FALSE(avatar->HasPath());
  EXPECT_FALSE(tracker->ActiveSelf());
  // Being placed ends the current walk but leaves the permission to walk as it was.
  EXPECT_TRUE(avatar->CanNavigate());
  EXPECT_EQ(AvatarAt(), Vector3(-5, 0, 5));
  EXPECT_NEAR(avatar->GetTransform().EulerAngles().y, 90, 0.01f);

  avatar->ToggleNavigation(false);
  // Still true right after the call; the change shows only once frames have run.
  EXPECT_TRUE(avatar->CanNavigate());
  TickFrames(2);
  EXPECT_FALSE(avatar->CanNavigate());
  // The origin is reachable from here, so only the switched-off navigation can explain the missing
  // path.
  test::TapAt(Screen({0, 0, 0}));
  EXPECT_FALSE(avatar->HasPath());
}

TEST_F(AvatarControlTest, FeetStandOnRaisedGroundAndKeepTheirPoseOverAGap) {
  auto* feet = avatar->GetComponent<AvatarFeetHandler>();
  auto* animator = avatar->GetComponent<engine::Animator>();
  engine::Transform* left = animator->GetBoneTransform(engine::HumanBodyBones::LeftFoot);
  engine::Transform* right = animator->GetBoneTransform(engine::HumanBodyBones::RightFoot);
  engine::Transform* hips = animator->GetBoneTransform(engine::HumanBodyBones::Hips);
  // Navigation is off so that no walking disturbs the feet, and the poses are read as the baseline
  // for both parts of the test.
  avatar->ToggleNavigation(false);
  TickFrames(2);
  const Vector3 leftPose = left->LocalPosition(), rightPose = right->LocalPosition(), hipsPose = hips->LocalPosition();

  // Over a gap: stand the avatar where nothing is below (off the floor); feet and pelvis keep their pose.
  avatar->Reposition({15, 0, 15}, {0, 0, 0});
  TickSeconds(0.5f);
  // Zero is what the foot target reads when no ground was found. The poses below are local, so the
  // move itself does not affect them.
  EXPECT_EQ(feet->RightFootIKPosition(), Vector3::Zero());
  EXPECT_NEAR((left->LocalPosition() - leftPose).Magnitude(), 0, 1e-4f);
  EXPECT_NEAR((right->LocalPosition() - rightPose).Magnitude(), 0, 1e-4f);
  EXPECT_NEAR((hips->LocalPosition() - hipsPose).Magnitude(), 0, 1e-4f);

  // A step 0.2 high under the left foot only: that foot is raised by the step; the pelvis is lowered by the
  // lower foot's offset (none here, the right foot stands on the floor).
  avatar->Reposition({0, 0, 0}, {0, 0, 0});
  // The box spans y from 0 to 0.2 and ends at the left foot's own x, so it does not reach across
  // to the right foot.
  Floor(nullptr, {left->Position().x - 0.25f, 0.1f, 0}, {0.5f, 0.2f, 2});
  TickSeconds(1);
  const Vector3 leftTarget = feet->LeftFootIKPosition();
  EXPECT_NEAR(leftTarget.y, 0.2f, 1e-3f);
  // The saved pose put through the avatar's transform is where the foot would be without the step;
  // the difference is the lift.
  EXPECT_NEAR(left->Position().y - avatar->GetTransform().TransformPoint(leftPose).y, 0.2f, 0.02f);
  EXPECT_NEAR(right->Position().y - avatar->GetTransform().TransformPoint(rightPose).y, 0.0f, 0.02f);
  EXPECT_NEAR(hips->LocalPosition().y, hipsPose.y, 0.02f);
}

TEST_F(AvatarControlTest, FootstepMarkersFollowThePathAndGoBackWhenTouched) {
  Eng().Templates().Register("Test/Step", [](engine::SceneObject& root) {
    root.AddComponent<engine::SphereCollider>()->isTrigger = true;
    root.AddComponent<AvatarPathItem>();
  });
  engine::SceneObject* holder = engine::SceneObject::Create("Tracker");
  auto* recycler = holder->AddComponent<VTRecycler>();
  recycler->RecycleBin = &engine::SceneObject::Create("Bin")->GetTransform();
  // Hides the fixture's member of the same name, which is the target marker and plays no part
  // here.
  auto* tracker = holder->AddComponent<AvatarPathTracker>();
  tracker->m_Recycler = recycler;
  // Both templates are set before the first frame, because the markers made ahead are already
  // there after it.
  tracker->m_StepTemplate = tracker->m_TargetTemplate = "Test/Step";
  TickFrames(1);
  EXPECT_EQ(tracker->PathItems().size(), 10u);  // made ahead at the origin

  engine::NavMeshPath path;
  path.corners = {{0, 0, 0}, {3, 0, 0}, {3, 0, 5}};
  tracker->SetPath(path);
  // Three corners give three markers, and the ten made ahead no longer count. The last one stands
  // at the path's end.
  ASSERT_EQ(tracker->PathItems().size(), 3u);
  EXPECT_EQ(tracker->PathItems()[2]->GetTransform().Position(), Vector3(3, 0, 5));
  // The avatar walks into the middle marker.
  avatar->Reposition({3, 0, 0}, {0, 0, 0});
  TickFrames(3);
  // Only the touched marker leaves the list; the other two stay until ClearPath.
  EXPECT_EQ(tracker->PathItems().size(), 2u);
  tracker->ClearPath();
  EXPECT_TRUE(tracker->PathItems().empty());
}

TEST_F(AvatarControlTest, FollowCameraJumpsAfterATeleportAndElseCatchesUp) {
  engine::SceneObject* cameraObject = engine::SceneObject::Create("Follow");
  auto* follow = cameraObject->AddComponent<GameCameraControl>();
  follow->Initialize(avatar);
  // Announces a teleport, so a single frame must bring the camera to its exact place instead of
  // easing towards it. The flag is used up by that frame.
  follow->OnTeleport();
  TickFrames(1);
  const engine::Transform* anchor = avatar->CamAnchor();
  const Vector3 wanted =
      anchor->Position() + Vector3::Up() * (follow->CamOffset.y * 4) - anchor->Forward() * (follow->CamOffset.z * 4);
  EXPECT_NEAR(Vector3::Distance(cameraObject->GetTransform().Position(), wanted), 0, 1e-3f);
  EXPECT_FALSE(follow->JustTeleported());
  // After a jump of the avatar the camera only catches up.
  avatar->Reposition({8, 0, 0}, {0, 0, 0});
  TickFrames(1);
  const float behind = Vector3::Distance(cameraObject->GetTransform().Position(),
                                         avatar->CamAnchor()->Position() + Vector3(0, follow->CamOffset.y * 4, -follow->CamOffset.z * 4));
  EXPECT_GT(behind, 1.0f);
  TickSeconds(3);
  EXPECT_LT(Vector3::Distance(cameraObject->GetTransform().Position(),
                              avatar->CamAnchor()->Position() + Vector3(0, follow->CamOffset.y * 4, -follow->CamOffset.z * 4)),
            0.1f);
}

TEST_F(AvatarControlTest, TuningPanelWritesItsSlidersBack) {
  engine::SceneObject* root = engine::DefaultControls::CreateUIObject("Debug", &canvas->GetTransform());
  auto* panel = root->AddComponent<VTSurpriselandDebug>();
  auto* follow = engine::SceneObject::Create("Follow")->AddComponent<GameCameraControl>();
  panel->m_Camera = follow;
  auto slider = [&](const std::string& name) {
    engine::RectTransform* rect = engine::DefaultControls::CreateRect(name, &root->GetTransform(), {300, 40});
    auto* s = rect->Object().AddComponent<engine::Slider>();
    // Widens the range so the values used here, 3, 7 and 2, are not clamped.
    s->SetMaxValue(1000);
    return s;
  };
  panel->m_CameraSpeedSlider = slider("Speed");
  panel->m_AnimationSpeedSlider = slider("Anim");
  panel->m_Root = engine::DefaultControls::CreateUIObject("Root", &root->GetTransform());
  // The first frame hides the panel's root and loads the camera's values into the sliders, so the
  // fields must be set before it.
  TickFrames(1);
  EXPECT_FALSE(panel->m_Root->ActiveSelf());
  EXPECT_FLOAT_EQ(panel->m_CameraSpeedSlider->Value(), 3);
  panel->m_CameraSpeedSlider->SetValue(7);
  // One slider drives both smoothing values of the camera, so they cannot be tuned apart here.
  EXPECT_FLOAT_EQ(follow->SmoothScale, 7);
  EXPECT_FLOAT_EQ(follow->SmoothLookup, 7);
  // The animation slider needs an avatar to write to, so the avatar is loaded before the slider
  // moves. It too sets two values at once: animation speed and turning speed on the spot.
  panel->LoadAvatarData(&avatar->Object());
  panel->m_AnimationSpeedSlider->SetValue(2);
  auto* mover = avatar->GetComponent<AvatarMover>();
  EXPECT_FLOAT_EQ(mover->AnimSpeedMultiplier(), 2);
  EXPECT_FLOAT_EQ(mover->StationaryTurnSpeed(), 2);
}

}  // namespace
}  // namespace vta
