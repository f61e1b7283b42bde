#pragma once
// Object templates and scenes of the content area.

#include "engine/core/Scene.h"

namespace vta {

void RegisterContentTemplates(engine::TemplateRegistry& templates);

// "StoryPlayerScene": the story module's scene with the story player and its host-side bridge.
void RegisterContentScenes(engine::SceneRegistry& scenes);
void BuildStoryPlayerScene(engine::Scene& scene);

}  // namespace vta
