/*
 * Evaluates each entry's condition on every call and sets its target on or off to match.
 */
#include "framework/Toolkit/effects/SceneObjectStateController.h"

namespace vta {

bool SceneObjectStateController::Holds(StateCondition condition, float value, float t) {
  switch (condition) {
    // The entry's value stands on the left: Less with value 0.3 holds at t 0.5 but not at 0.3.
    case StateCondition::Less: return value < t;
    case StateCondition::Equal: return value == t;
    case StateCondition::Bigger: return value > t;
    case StateCondition::LessOrEqual: return value <= t;
    case StateCondition::BiggerOrEqual: return value >= t;
  }
  // Reached only by a number outside the enumerators, which leaves the target off.
  return false;
}

void SceneObjectStateController::ApplyChanges(float interpolation) {
  for (auto& s : States) {
    engine::SceneObject* target = s.Target.Get();
    if (!target) continue;
    target->SetActive(Holds(s.Condition, s.Value, interpolation));
  }
}

}  // namespace vta
