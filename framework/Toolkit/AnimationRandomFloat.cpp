/*
 * On enable, writes one random value between the two bounds into an Animator float; without an
 * Animator, nothing.
 */
#include "framework/Toolkit/AnimationRandomFloat.h"

#include "engine/Random.h"
#include "engine/anim/Animator.h"

namespace vta {

void AnimationRandomFloat::OnEnable() {
  auto* animator = GetComponent<engine::Animator>();
  if (!animator) return;
  animator->SetFloat(VariableName, engine::Random::Range(MinimumSeconds, MaximimumSeconds));
}

}  // namespace vta
