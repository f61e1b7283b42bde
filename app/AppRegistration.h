#pragma once
#include "engine/Scene.h"

namespace vta {
// Registers every scene and object template of the app.
void RegisterAll(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);
}
