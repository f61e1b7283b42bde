#pragma once
// Places the avatar's feet on uneven ground and lowers the pelvis to match: ground rays under each foot
// every physics step, then, in the animator's IK pass, the pelvis and the feet move towards what they found.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace vta {

class AvatarFeetHandler : public engine::Component, public engine::AnimatorIKHandler {
 public:
  bool IKEnabled = true;
  engine::Ref<engine::Animator> m_Animator;
  float m_GroundHeightOffset = 1;
  float m_RaycastDistance = 1.5f;
  float m_PelvisHeightOffset = 0;
  float m_FootIKSpeed = 1;
  float m_PelvisIKSpeed = 0.25f;
  bool m_UseCurves = false;
  std::string m_RightFootCurveName;
  std::string m_LeftFootCurveName;

  void Awake() override;
  void FixedUpdate() override;
  void OnAnimatorIK(int layerIndex) override;

  // Zero: no ground found under that foot.
  engine::Vector3 RightFootIKPosition() const { return m_RightFootIKPosition; }
  engine::Vector3 LeftFootIKPosition() const { return m_LeftFootIKPosition; }
  float LastPelvisY() const { return m_LastPelvisY; }

 private:
  void FindGround(engine::HumanBodyBones bone, engine::Vector3& origin, engine::Vector3& target,
                  engine::Quaternion& rotation);
  void MovePelvis();
  void MoveFoot(engine::AvatarIKGoal goal, engine::HumanBodyBones bone, engine::Vector3 target,
                const engine::Quaternion& rotation, float& lastY);

  engine::Vector3 m_RightFootPosition, m_LeftFootPosition;
  engine::Vector3 m_RightFootIKPosition, m_LeftFootIKPosition;
  engine::Quaternion m_RightFootIKRotation, m_LeftFootIKRotation;
  float m_LastRightFootY = 0, m_LastLeftFootY = 0, m_LastPelvisY = 0;
};

}  // namespace vta
