#pragma once
// Names float parameters of the animator on the same object that a MasterEffectsController drives.

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace vta {

class AnimatorParameterController : public engine::Component {
 public:
  std::vector<std::string> Parameters;
};

}  // namespace vta
