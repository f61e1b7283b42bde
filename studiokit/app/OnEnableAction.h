#pragma once
// Runs a list of actions wired in the scene, when the component is created (unless onAwake is cleared) or
// whenever Execute is called.

#include <functional>
#include <vector>

#include "engine/core/SceneObject.h"

namespace Tessant::StudioKit {

class OnEnableAction : public engine::Component {
 public:
  bool onAwake = true;
  std::vector<std::function<void()>> actions;

  void Awake() override {
    if (onAwake) Execute();
  }
  virtual void Execute() {
    const auto snapshot = actions;
    for (const auto& action : snapshot)
      if (action) action();
  }
};

}  // namespace Tessant::StudioKit
