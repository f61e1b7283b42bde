// SurpriseLand's orbit camera: limits, height above the ground, the behind-yaw and the view test.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/media/drawing/Camera.h"
#include "engine/space/Collider.h"
#include "surpriseland/navigation/SLCamera.h"
#include "tests/support/EngineFixture.h"

namespace vta {
namespace {

using engine::Vector3;

class SLCameraTest : public test::EngineFixture {
 protected:
  SLCamera& Make() {
    engine::SceneObject* object = engine::SceneObject::Create("Camera");
    object->AddComponent<engine::Camera>();
    camera = object->AddComponent<SLCamera>();
    target = engine::SceneObject::Create("Target");
    return *camera;
  }
  SLCamera* camera = nullptr;
  engine::SceneObject* target = nullptr;
};

TEST_F(SLCameraTest, WantedValuesAreClampedAndTheCameraStaysAboveTheGround) {
  SLCamera& cam = Make();
  cam.m_Smoothing = false;
  cam.m_Tilt = 90;
  cam.m_Distance = 4;
  cam.m_Rotation = 30;
  cam.Follow(&target->GetTransform(), true);
  TickFrames(1);
  EXPECT_FLOAT_EQ(cam.m_Tilt, 85);
  EXPECT_FLOAT_EQ(cam.m_Distance, 8);
  EXPECT_FLOAT_EQ(cam.CurrentDistance(), 8);
  const Vector3 expected = engine::Quaternion::Euler(85, 30, 0) * Vector3(0, 0, -8);
  EXPECT_NEAR((camera->GetTransform().Position() - expected).Magnitude(), 0, 1e-3f);

  // A low tilt over a deep target: never below height 1 without ground rays.
  cam.m_Tilt = 30;
  target->GetTransform().SetPosition({0, -50, 0});
  cam.m_MinBounds = {-100, -100, -100};
  TickFrames(1);
  EXPECT_FLOAT_EQ(camera->GetTransform().Position().y, 1.0f);

  // The look-at point is kept inside the box.
  cam.m_MaxBounds = {5, 100, 5};
  target->GetTransform().SetPosition({50, 0, 50});
  TickFrames(1);
  EXPECT_EQ(cam.Target()->GetTransform().Position(), Vector3(5, 0, 5));
}

TEST_F(SLCameraTest, FollowingBehindPutsTheCameraOnTheTargetsBackSide) {
  SLCamera& cam = Make();
  cam.m_Smoothing = false;
  cam.m_FollowBehind = true;
  cam.m_InstantFollow = true;
  struct Case {
    float facing, offset, yaw;
  };
  for (Case c : {Case{0, 0, 0}, Case{0, 15, 15}, Case{90, 0, 90}, Case{-90, 0, -90}}) {
    target->GetTransform().SetRotation(engine::Quaternion::Euler(0, c.facing, 0));
    cam.m_FollowRotationOffset = c.offset;
    cam.Follow(&target->GetTransform(), true);
    TickFrames(1);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(cam.CurrentRotation(), c.yaw), 0, 0.01f) << c.facing;
  }
  // Facing +z, the camera sits on the target's -z side.
  target->GetTransform().SetRotation(engine::Quaternion::Identity());
  cam.m_FollowRotationOffset = 0;
  TickFrames(1);
  EXPECT_LT(camera->GetTransform().Position().z, 0);
}

TEST_F(SLCameraTest, BlockedViewsPullTheCameraIn) {
  SLCamera& cam = Make();
  cam.m_Smoothing = false;
  cam.m_Tilt = 30;
  cam.m_Distance = 16;
  cam.m_TargetVisibilityViaPhysics = true;
  cam.Follow(&target->GetTransform(), true);
  TickFrames(1);
  // A wall between the target and the camera, 6 units out along the view.
  const Vector3 toCamera = (camera->GetTransform().Position() - target->GetTransform().Position()).Normalized();
  engine::SceneObject* wall = engine::SceneObject::Create("Wall");
  wall->GetTransform().SetPosition(toCamera * 6.0f);
  wall->GetTransform().SetRotation(engine::Quaternion::LookRotation(toCamera));
  wall->AddComponent<engine::BoxCollider>()->size = {20, 20, 0.2f};
  for (auto mode : {SLCamera::OcclusionHandling::SingleSphereCast, SLCamera::OcclusionHandling::FrustrumRaycast}) {
    cam.m_OcclusionHandling = mode;
    TickFrames(1);
    // Short of the wall (the corner rays start a near-plane length behind the target).
    EXPECT_LT(cam.CurrentDistance(), 6.2f) << static_cast<int>(mode);
    EXPECT_GT(cam.CurrentDistance(), 4.0f) << static_cast<int>(mode);
  }
  // Circle rays only compute their points: 360 / 30 + 1 of them, and the distance stays.
  cam.m_OcclusionHandling = SLCamera::OcclusionHandling::CircleRaycast;
  TickFrames(1);
  EXPECT_FLOAT_EQ(cam.CurrentDistance(), 16);
  EXPECT_EQ(cam.CirclePoints().size(), 13u);
}

}  // namespace
}  // namespace vta
