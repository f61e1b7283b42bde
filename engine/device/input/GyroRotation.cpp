/*
 * Each update takes the device's rotation away from the stored base pose and replaces the object's
 * local rotation with a small part of it.
 */
#include "engine/device/input/GyroRotation.h"

#include "engine/device/input/Input.h"

namespace engine {

// Gyro() reports the identity while the gyroscope is off, so only a call made while it is on
// captures the real pose.
void GyroRotation::SetBaseGyroAttitude() { BaseGyroAttitude = Input::Gyro().attitude; }

void GyroRotation::OnEnable() {
  m_WasGyroEnabled = Input::GyroEnabled();
  Input::SetGyroEnabled(true);
}

void GyroRotation::OnDisable() { Input::SetGyroEnabled(m_WasGyroEnabled); }

void GyroRotation::Update() {
  const Quaternion relative = Input::Gyro().attitude * Quaternion::Inverse(BaseGyroAttitude);
  // A fixed share each frame, not accumulated over frames.
  const Quaternion damped = Quaternion::Lerp(Quaternion::Identity(), relative, InterpolateRate);
  const Vector3 e = damped.EulerAngles();
  GetTransform().SetLocalRotation(Quaternion::Euler(e.y, e.x, 0));
}

}  // namespace engine
