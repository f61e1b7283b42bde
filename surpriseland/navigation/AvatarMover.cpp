/*
 * Turns the avatar and feeds its animator, for two kinds of input: a joystick push with a
 * direction, and a steering velocity from the path. Only the rotation is written here; root motion
 * is switched on so that the animation carries the avatar forward. The PointClick flag tells the
 * animator which of the two is in use.
 */
#include "surpriseland/navigation/AvatarMover.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/space/Physics.h"

namespace vta {

void AvatarMover::Awake() {
  m_Animator = GetComponent<engine::Animator>();
  if (!m_Animator) return;
  m_Animator->applyRootMotion = true;
  if (m_Animator->HasParameter("OnGround")) m_Animator->SetBool("OnGround", true);
}

// The second argument ends up as the damping time of JoySpeed: 1 eases towards the push, 0 stops
// at once.
void AvatarMover::Move(float forward, float speed, engine::Vector3 moveTowards) {
  engine::Transform& t = GetTransform();
  const float dt = engine::Time::DeltaTime();
  if (moveTowards.SqrMagnitude() > 1e-8f) {
    const engine::Quaternion look = engine::Quaternion::LookRotation(moveTowards, t.Up());
    t.SetRotation(engine::Quaternion::Slerp(t.Rotation(), look, dt * m_JoystickTurnSpeed));
  }
  if (!m_Animator) return;
  m_Animator->SetBool("PointClick", false);
  m_Animator->SetFloat("JoySpeed", forward, speed, dt);
}

void AvatarMover::Move(engine::Vector3 move) {
  engine::Transform& t = GetTransform();
  const float dt = engine::Time::DeltaTime();
  if (m_Animator) m_Animator->SetBool("PointClick", true);
  // Only long vectors are cut to length 1, so a slow velocity stays slow.
  if (move.Magnitude() > 1) move = move.Normalized();
  move = t.InverseTransformDirection(move);

  engine::RaycastHit hit;
  // The start is lifted so that the ray does not begin inside the ground.
  if (engine::Physics::Raycast(t.Position() + engine::Vector3(0, GroundRayLift, 0), engine::Vector3::Down(), hit,
                               GroundRayLength, engine::Physics::kDefaultMask, engine::QueryTriggerInteraction::Ignore)) {
    m_GroundNormal = hit.normal;
  } else {
    m_GroundNormal = engine::Vector3::Up();
  }
  move = engine::Vector3::ProjectOnPlane(move, m_GroundNormal);
  // An angle in radians from straight ahead: (0, 0, 1) gives 0, and (1, 0, 0) gives about 1.57.
  m_TurnAmount = std::atan2(move.x, move.z);
  m_ForwardAmount = move.z;

  const float turnSpeed = engine::Mathf::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
  t.Rotate({0, m_TurnAmount * turnSpeed * dt, 0});

  if (!m_Animator) return;
  m_Animator->SetFloat("Forward", m_ForwardAmount, SteeringDamp, dt);
  m_Animator->SetFloat("Turn", m_TurnAmount, SteeringDamp, dt);
  if (!(move == engine::Vector3::Zero())) m_Animator->speed = m_AnimSpeedMultiplier;
}

}  // namespace vta
