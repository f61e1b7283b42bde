// The gyroscope parallax: a damped share of the device's rotation, axes exchanged, the gyroscope given back.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/device/input/GyroRotation.h"
#include "engine/device/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

class GyroTest : public vta::test::EngineFixture {};

TEST_F(GyroTest, TurnsByAShareOfTheDeviceRotationWithTheFirstTwoAxesExchanged) {
  engine::Input::SetGyroEnabled(false);
  auto* object = engine::SceneObject::Create("Parallax");
  auto* gyro = object->AddComponent<engine::GyroRotation>();
  gyro->InterpolateRate = 0.15f;
  EXPECT_TRUE(engine::Input::GyroEnabled());

  const engine::Quaternion base = engine::Quaternion::Euler(10, 20, 30);
  engine::Input::SetGyroAttitude(base);
  gyro->SetBaseGyroAttitude();
  TickFrames(1);
  const engine::Vector3 still = object->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(std::fmod(still.x + 180, 360) - 180, 0, 1e-3);
  EXPECT_NEAR(std::fmod(still.y + 180, 360) - 180, 0, 1e-3);

  // 10 degrees about the device's x axis away from the base: the object turns about y by about 1.5.
  engine::Input::SetGyroAttitude(engine::Quaternion::Euler(10, 0, 0) * base);
  TickFrames(3);  // not accumulated over frames
  const engine::Vector3 turned = object->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(turned.x, 0, 1e-2);
  EXPECT_NEAR(turned.y, 1.5f, 0.05f);
  EXPECT_NEAR(turned.z, 0, 1e-3);

  object->SetActive(false);
  EXPECT_FALSE(engine::Input::GyroEnabled());
}

}  // namespace
