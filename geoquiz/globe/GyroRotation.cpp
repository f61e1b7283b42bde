/*
 * Turns the device's attitude into a slight tilt each update, and on disable restores the
 * gyroscope setting found on enable.
 */
#include "geoquiz/globe/GyroRotation.h"

#include "engine/device/Input.h"

namespace vta::Planet {

void GyroRotation::OnEnable() {
  m_WasGyroEnabled = engine::Input::GyroEnabled();
  engine::Input::SetGyroEnabled(true);
}

void GyroRotation::OnDisable() { engine::Input::SetGyroEnabled(m_WasGyroEnabled); }

void GyroRotation::SetBaseGyroAttitude() { BaseGyroAttitude = engine::Input::Gyro().attitude; }

void GyroRotation::Update() {
  const engine::Quaternion relative = engine::Input::Gyro().attitude * engine::Quaternion::Inverse(BaseGyroAttitude);
  // At the default rate of 0.05, a 20 degree turn away from the base tilts the object by about 1
  // degree.
  const engine::Quaternion damped = engine::Quaternion::Lerp(engine::Quaternion::Identity(), relative, interpolateRate);
  const engine::Vector3 e = damped.EulerAngles();
  GetTransform().SetLocalRotation(engine::Quaternion::Euler(e.y, e.x, 0));
}

}  // namespace vta::Planet
