/*
 * Writes back the negated parameter; an inactive animator is not read, so the parameter is then
 * set to true.
 */
#include "framework/Toolkit/effects/AnimatorBoolToggle.h"

namespace vta {

void AnimatorBoolToggle::Toggle() {
  engine::Animator* animator = m_Animator.Get();
  if (!animator) return;
  const bool current = animator->IsActiveAndEnabled() && animator->GetBool(m_ParameterName);
  animator->SetBool(m_ParameterName, !current);
}

}  // namespace vta
