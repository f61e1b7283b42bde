/*
 * Draws a new value on every enable rather than once at start, and does nothing without an
 * animator on the object.
 */
#include "framework/Toolkit/effects/AnimationRandomFloat.h"

#include "engine/anim/Animator.h"
#include "engine/math/Random.h"

namespace vta {

void AnimationRandomFloat::OnEnable() {
  auto* animator = GetComponent<engine::Animator>();
  if (!animator) return;
  animator->SetFloat(VariableName, engine::Random::Range(MinimumSeconds, MaximimumSeconds));
}

}  // namespace vta
