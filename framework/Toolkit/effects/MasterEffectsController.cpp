/*
 * Polls Interpolation and Time each frame and acts when either has moved more than 0.001 from its
 * remembered value. A change of Interpolation reaches the effects and the animators; a change of
 * Time moves the curve's end key.
 */
#include "framework/Toolkit/effects/MasterEffectsController.h"

#include <cmath>

#include "engine/anim/Animator.h"

namespace vta {

void MasterEffectsController::Start() {
  m_OldInterpolation = Interpolation;
  m_OldTime = Time;
  // The end key must be in place before UpdateAnimators evaluates the curve.
  SetTimeCurve();
  UpdateAnimators();
}

void MasterEffectsController::Update() {
  if (std::fabs(Interpolation - m_OldInterpolation) > 0.001f) UpdateEffects();
  if (std::fabs(Time - m_OldTime) > 0.001f) {
    SetTimeCurve();
    m_OldTime = Time;
  }
}

void MasterEffectsController::UpdateEffects() {
  for (auto& effect : Effects)
    if (EffectController* e = effect.Get()) e->ApplyChanges(Interpolation);
  UpdateAnimators();
  m_OldInterpolation = Interpolation;
}

void MasterEffectsController::UpdateAnimators() {
  // With Time at 2, an Interpolation of 0.5 samples the curve at 1, and 1 samples it at the end
  // key.
  const float value = Curve.Evaluate(Interpolation * Time);
  for (auto& ref : AnimatorController) {
    AnimatorParameterController* controller = ref.Get();
    if (!controller) continue;
    auto* animator = controller->GetComponent<engine::Animator>();
    if (!animator) continue;
    for (const auto& name : controller->Parameters) animator->SetFloat(name, value);
  }
}

void MasterEffectsController::SetTimeCurve() {
  std::vector<engine::Keyframe> keys = Curve.Keys();
  if (keys.size() < 2) return;
  keys.back() = engine::Keyframe(Time, keys[1].value);
  Curve.SetKeys(std::move(keys));
}

}  // namespace vta
