#pragma once
// Turns and animates the avatar; the animation itself carries it forward (root motion). Two forms: the
// joystick's (turn towards a direction, walk at the joystick's speed) and the path's (steer along a
// velocity over the ground).

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
}

namespace vta {

class AvatarMover : public engine::Component {
 public:
  // Ground probe: a ray this long, from this far above the avatar's feet.
  static constexpr float GroundRayLength = 0.3f;
  static constexpr float GroundRayLift = 0.1f;
  // Damping time of "Forward" and "Turn".
  static constexpr float SteeringDamp = 0.1f;

  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float m_AnimSpeedMultiplier = 1;
  float m_JoystickTurnSpeed = 1;

  float MovingTurnSpeed() const { return m_MovingTurnSpeed; }
  void SetMovingTurnSpeed(float v) { m_MovingTurnSpeed = v; }
  float StationaryTurnSpeed() const { return m_StationaryTurnSpeed; }
  void SetStationaryTurnSpeed(float v) { m_StationaryTurnSpeed = v; }
  float AnimSpeedMultiplier() const { return m_AnimSpeedMultiplier; }
  void SetAnimSpeedMultiplier(float v) { m_AnimSpeedMultiplier = v; }
  float JoystickTurnSpeed() const { return m_JoystickTurnSpeed; }
  void SetJoystickTurnSpeed(float v) { m_JoystickTurnSpeed = v; }

  // Joystick form: `speed` is the damping time of "JoySpeed".
  void Move(float forward, float speed, engine::Vector3 moveTowards);
  // Steering form.
  void Move(engine::Vector3 move);

  void Awake() override;

  engine::Animator* GetAnimator() const { return m_Animator.Get(); }
  float TurnAmount() const { return m_TurnAmount; }
  float ForwardAmount() const { return m_ForwardAmount; }
  engine::Vector3 GroundNormal() const { return m_GroundNormal; }

 private:
  engine::Ref<engine::Animator> m_Animator;
  float m_TurnAmount = 0;
  float m_ForwardAmount = 0;
  engine::Vector3 m_GroundNormal = engine::Vector3::Up();
};

}  // namespace vta
