#pragma once
// Tilts a decorative object a little with the device: the attitude relative to a base attitude, damped,
// becomes the object's local rotation.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace vta::Planet {

class GyroRotation : public engine::Component {
 public:
  float interpolateRate = 0.05f;
  engine::Quaternion BaseGyroAttitude = engine::Quaternion::Euler(355.4643f, 31.6485f, 95.16f);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Takes the device's attitude now as the base.
  void SetBaseGyroAttitude();

 private:
  bool m_WasGyroEnabled = false;
};

}  // namespace vta::Planet
