#pragma once
// Switches scene objects on and off by comparing a value of each entry with the interpolation.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Toolkit/effects/EffectController.h"

namespace vta {

class SceneObjectStateController : public EffectController {
 public:
  // How an entry's Value must stand to t for its target to be on.
  enum class StateCondition { Less = 0, Equal = 1, Bigger = 2, LessOrEqual = 3, BiggerOrEqual = 4 };
  struct ObjectState {
    float Value = 0.0f;
    StateCondition Condition = StateCondition::Less;
    engine::Ref<engine::SceneObject> Target;
  };
  std::vector<ObjectState> States;

  // Each target is active exactly while its condition holds: Less: Value < t; Equal: Value == t; Bigger:
  // Value > t; LessOrEqual: Value <= t; BiggerOrEqual: Value >= t.
  void ApplyChanges(float interpolation) override;

  static bool Holds(StateCondition condition, float value, float t);
};

}  // namespace vta
