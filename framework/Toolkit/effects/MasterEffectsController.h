#pragma once
// Drives a set of effects and animator float parameters from one master interpolation. The animator values
// come from Curve at Interpolation x Time; the curve's last key is kept at Time.

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Toolkit/effects/AnimatorParameterController.h"
#include "framework/Toolkit/effects/EffectController.h"

namespace vta {

class MasterEffectsController : public engine::Component {
 public:
  float Interpolation = 1.0f;
  float Time = 2.0f;  // the end time of the curve
  std::vector<engine::Ref<EffectController>> Effects;
  engine::AnimationCurve Curve;
  std::vector<engine::Ref<AnimatorParameterController>> AnimatorController;

  void Start() override;
  void Update() override;

  // Applies Interpolation to every effect (in list order, whatever their OverrideMaster) and to the animators.
  void UpdateEffects();
  // With two keys or more: the last key becomes a plain key at Time with the value of the second key.
  void SetTimeCurve();

 private:
  void UpdateAnimators();

  float m_OldInterpolation = 0.0f;
  float m_OldTime = 0.0f;
};

}  // namespace vta
