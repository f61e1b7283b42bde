#pragma once
// The scenes of the parental area's content modules, built in code: "UserDashboardScene" (the parental
// dashboard) and "AvatarGalleryScene" (the avatar gallery). The app calls this once at start.

#include "engine/core/Scene.h"

namespace vta {

void RegisterServicesScenes(engine::SceneRegistry& scenes);

// The builders, for a test that loads one scene alone.
void BuildUserDashboardScene(engine::Scene& scene);
void BuildAvatarGalleryScene(engine::Scene& scene);

}  // namespace vta
