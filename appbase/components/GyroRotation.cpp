/*
 * Each frame takes the device's rotation relative to a stored neutral attitude, shrinks it to a
 * share and writes it as the object's local rotation. Enabling the component turns the gyroscope
 * on if needed, and disabling it restores the earlier setting.
 */
#include "appbase/components/GyroRotation.h"

#include "engine/device/Input.h"

namespace vta {

void GyroRotation::SetBaseGyroAttitude() { BaseGyroAttitude = engine::Input::Gyro().attitude; }

void GyroRotation::OnEnable() {
  m_WasGyroEnabled = engine::Input::GyroEnabled();
  if (!m_WasGyroEnabled) engine::Input::SetGyroEnabled(true);
}

void GyroRotation::OnDisable() { engine::Input::SetGyroEnabled(m_WasGyroEnabled); }

void GyroRotation::Update() {
  // In the neutral pose this product is the identity, so the object then stays unturned.
  const engine::Quaternion relative = engine::Input::Gyro().attitude * engine::Quaternion::Inverse(BaseGyroAttitude);
  // A fixed share each frame, not accumulated over frames.
  const engine::Quaternion damped = engine::Quaternion::Lerp(engine::Quaternion::Identity(), relative, InterpolateRate);
  const engine::Vector3 e = damped.EulerAngles();
  GetTransform().SetLocalRotation(engine::Quaternion::Euler(e.y, e.x, 0));
}

}  // namespace vta
