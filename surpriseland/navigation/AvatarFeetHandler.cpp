/*
 * Works in two stages that share the foot targets: FixedUpdate casts the rays and stores a
 * position and rotation per foot, and OnAnimatorIK applies them. A zero target means no ground,
 * and both the pelvis and the foot step test for it. The last heights carry the smoothing from one
 * pass to the next.
 */
#include "surpriseland/navigation/AvatarFeetHandler.h"

#include <algorithm>

#include "engine/space/Physics.h"

namespace vta {

void AvatarFeetHandler::Awake() {
  if (!m_Animator) m_Animator = GetComponent<engine::Animator>();
}

void AvatarFeetHandler::FindGround(engine::HumanBodyBones bone, engine::Vector3& origin, engine::Vector3& target,
                                   engine::Quaternion& rotation) {
  engine::Transform* foot = m_Animator ? m_Animator->GetBoneTransform(bone) : nullptr;
  if (!foot) {
    target = engine::Vector3::Zero();
    return;
  }
  origin = foot->Position();
  // The ray starts at a height taken from the avatar, not the foot, so a lifted foot does not
  // change it. With the defaults it runs from 1 above the avatar's base to 0.5 below.
  origin.y = GetTransform().Position().y + m_GroundHeightOffset;
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(origin, engine::Vector3::Down(), hit, m_RaycastDistance, engine::Physics::kDefaultMask,
                               engine::QueryTriggerInteraction::Ignore)) {
    target = origin;
    target.y = hit.point.y + m_PelvisHeightOffset;
    // The foot keeps the avatar's facing and is then tilted to the slope.
    rotation = engine::Quaternion::FromToRotation(engine::Vector3::Up(), hit.normal) * GetTransform().Rotation();
  } else {
    target = engine::Vector3::Zero();
  }
}

void AvatarFeetHandler::FixedUpdate() {
  if (!IKEnabled || !m_Animator) return;
  FindGround(engine::HumanBodyBones::RightFoot, m_RightFootPosition, m_RightFootIKPosition, m_RightFootIKRotation);
  FindGround(engine::HumanBodyBones::LeftFoot, m_LeftFootPosition, m_LeftFootIKPosition, m_LeftFootIKRotation);
}

void AvatarFeetHandler::OnAnimatorIK(int) {
  if (!IKEnabled || !m_Animator) return;
  MovePelvis();
  float right = 1, left = 1;
  if (m_UseCurves) {
    // A missing curve gives weight 0, which leaves that foot to the animation.
    right = m_Animator->HasParameter(m_RightFootCurveName) ? m_Animator->GetFloat(m_RightFootCurveName) : 0;
    left = m_Animator->HasParameter(m_LeftFootCurveName) ? m_Animator->GetFloat(m_LeftFootCurveName) : 0;
  }
  m_Animator->SetIKPositionWeight(engine::AvatarIKGoal::RightFoot, right);
  m_Animator->SetIKRotationWeight(engine::AvatarIKGoal::RightFoot, right);
  m_Animator->SetIKPositionWeight(engine::AvatarIKGoal::LeftFoot, left);
  m_Animator->SetIKRotationWeight(engine::AvatarIKGoal::LeftFoot, left);
  MoveFoot(engine::AvatarIKGoal::RightFoot, engine::HumanBodyBones::RightFoot, m_RightFootIKPosition,
           m_RightFootIKRotation, m_LastRightFootY);
  MoveFoot(engine::AvatarIKGoal::LeftFoot, engine::HumanBodyBones::LeftFoot, m_LeftFootIKPosition,
           m_LeftFootIKRotation, m_LastLeftFootY);
}

void AvatarFeetHandler::MovePelvis() {
  const engine::Vector3 zero = engine::Vector3::Zero();
  // A last height of 0 means not yet set. The animated height is stored as the starting point for
  // later blending, and the body is not moved.
  if (m_RightFootIKPosition == zero || m_LeftFootIKPosition == zero || m_LastPelvisY == 0) {
    m_LastPelvisY = m_Animator->BodyPosition().y;
    return;
  }
  const float ownY = GetTransform().Position().y;
  // The lower foot decides, so that its leg can reach: offsets 0.2 and -0.1 give -0.1. From a last
  // and animated height of 1.0, the blend at 0.25 then gives 0.975.
  const float offset = std::min(m_RightFootIKPosition.y - ownY, m_LeftFootIKPosition.y - ownY);
  engine::Vector3 body = m_Animator->BodyPosition();
  body.y = engine::Mathf::Lerp(m_LastPelvisY, body.y + offset, m_PelvisIKSpeed);
  m_Animator->SetBodyPosition(body);
  m_LastPelvisY = body.y;
}

void AvatarFeetHandler::MoveFoot(engine::AvatarIKGoal goal, engine::HumanBodyBones bone, engine::Vector3 target,
                                 const engine::Quaternion& rotation, float& lastY) {
  engine::Transform* foot = m_Animator->GetBoneTransform(bone);
  if (!foot) return;
  engine::Vector3 position = foot->Position();
  if (!(target == engine::Vector3::Zero())) {
    const engine::Transform& t = GetTransform();
    engine::Vector3 local = t.InverseTransformPoint(position);
    const float targetY = t.InverseTransformPoint(target).y;
    lastY = engine::Mathf::Lerp(lastY, targetY, m_FootIKSpeed);
    // The ground height is added to the animated one, which keeps the lift of a step: 0.05 in the
    // animation over ground at 0.1 gives 0.15.
    local.y += lastY;
    position = t.TransformPoint(local);
    m_Animator->SetIKRotation(goal, rotation);
  } else {
    // Overrides the weight set in OnAnimatorIK, so it has to come after it. The foot stays where
    // the animation put it.
    m_Animator->SetIKRotationWeight(goal, 0);
  }
  m_Animator->SetIKPosition(goal, position);
}

}  // namespace vta
