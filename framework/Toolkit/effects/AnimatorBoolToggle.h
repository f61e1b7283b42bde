#pragma once
// Flips a bool parameter of an animator (called from buttons and animation events).

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace vta {

class AnimatorBoolToggle : public engine::Component {
 public:
  engine::Ref<engine::Animator> m_Animator;
  std::string m_ParameterName;

  // Sets the parameter to the opposite of its value; the value counts as false while the animator is not
  // active and enabled.
  void Toggle();
};

}  // namespace vta
