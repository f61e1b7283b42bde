#pragma once
#include "engine/core/Scene.h"

namespace vta {
// Registers every scene and object template of the app.
void RegisterAll(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);
}
