#pragma once
// The objects of the first scene, "BootstrapScene": the start-up component and the deep-link receiver
// that parks links on it while the app is starting.

#include "engine/core/Scene.h"

namespace vta {

void BuildBootstrapScene(engine::Scene& scene);

}  // namespace vta
