/*
 * Registers the transition scene with a builder that adds no objects.
 */
#include "shell/ShellScenes.h"

#include "framework/App/VTConstants.h"

namespace vta {

void RegisterShellScenes(engine::SceneRegistry& scenes) {
  scenes.Register(VTConstants::TransitionScene, [](engine::Scene&) {});
}

}  // namespace vta
