/*
 * Looks for a parameter by comparing names one by one and stops at the first match.
 */
#include "framework/Toolkit/extensions/AnimatorExtensions.h"

#include "engine/anim/Animator.h"

namespace vta {

bool AnimatorExtensions::ContainsParam(const engine::Animator& animator, std::string_view name) {
  for (const auto& p : animator.Parameters())
    if (p.name == name) return true;
  return false;
}

}  // namespace vta
