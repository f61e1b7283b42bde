#pragma once
// The shell's own scenes, built in code. The app calls this once at start.

#include "engine/core/Scene.h"

namespace vta {

// "VTTransitionScene": the empty scene the navigator passes through between contents.
void RegisterShellScenes(engine::SceneRegistry& scenes);

}  // namespace vta
