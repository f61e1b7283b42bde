#pragma once
// Object templates and scenes of the content area.

#include "engine/core/Scene.h"

namespace vta {

// Where the surprise models this build can show are registered ("Surprises/Bear", "Surprises/Bird"): a
// surprise's model bundle names one of them.
inline constexpr const char* kSurpriseModelFolder = "Surprises/";

void RegisterContentTemplates(engine::TemplateRegistry& templates);

// "StoryPlayerScene": the story module's scene with the story player and its host-side bridge.
void RegisterContentScenes(engine::SceneRegistry& scenes);
void BuildStoryPlayerScene(engine::Scene& scene);

}  // namespace vta
