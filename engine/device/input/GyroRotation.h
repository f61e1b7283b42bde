#pragma once
// A gyroscope parallax: turns its object by a damped share of the device's rotation away from a neutral
// pose, with the first two Euler axes exchanged and no roll. It switches the gyroscope on while enabled and
// gives it back as it found it.

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

class GyroRotation : public Component {
 public:
  float InterpolateRate = 0.05f;
  Quaternion BaseGyroAttitude = Quaternion::Euler(355.4643f, 31.6485f, 95.16f);

  // Makes the present pose the neutral one.
  void SetBaseGyroAttitude();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool m_WasGyroEnabled = false;
};

}  // namespace engine
