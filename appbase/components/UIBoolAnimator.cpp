/*
 * Mirrors the pointer's pressed state into one named animator bool; without an animator both
 * handlers do nothing.
 */
#include "appbase/components/UIBoolAnimator.h"

#include "engine/anim/Animator.h"

namespace vta {

void UIBoolAnimator::OnPointerDown(engine::PointerEventData&) {
  if (m_Animator) m_Animator->SetBool(m_ParamName, true);
}

void UIBoolAnimator::OnPointerUp(engine::PointerEventData&) {
  if (m_Animator) m_Animator->SetBool(m_ParamName, false);
}

}  // namespace vta
