#pragma once
// Each time it becomes active, gives a float parameter of the animator on its object a random value.

#include <string>

#include "engine/core/SceneObject.h"

namespace vta {

class AnimationRandomFloat : public engine::Component {
 public:
  std::string VariableName;
  float MinimumSeconds = 1.0f;
  float MaximimumSeconds = 3.0f;

  // Sets VariableName to a random value between MinimumSeconds and MaximimumSeconds, both included.
  void OnEnable() override;
};

}  // namespace vta
