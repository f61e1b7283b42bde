/*
 * Compares with the last applied value, not the last frame's, so slow changes add up until they
 * pass 0.001.
 */
#include "framework/Toolkit/effects/EffectController.h"

#include <cmath>

namespace vta {

void EffectController::Start() { m_OldInterpolation = Interpolation; }

void EffectController::Update() {
  if (!OverrideMaster || std::fabs(Interpolation - m_OldInterpolation) <= 0.001f) return;
  ApplyChanges(Interpolation);
  m_OldInterpolation = Interpolation;
}

}  // namespace vta
