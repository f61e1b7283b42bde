#pragma once
// A gyroscope parallax: turns its object by a damped share of the device's rotation away from a neutral
// pose, with the first two Euler axes exchanged and no roll.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace vta {

class GyroRotation : public engine::Component {
 public:
  float InterpolateRate = 0.15f;
  engine::Quaternion BaseGyroAttitude = engine::Quaternion::Euler(355.4643f, 31.6485f, 95.16f);

  // Makes the present pose the neutral one.
  void SetBaseGyroAttitude();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool m_WasGyroEnabled = false;
};

}  // namespace vta
