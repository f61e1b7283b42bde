#pragma once
// The painting activities' scenes, registered by the app at start.

namespace engine {
class SceneRegistry;
}

namespace VTPaintEngine {

// The entry scenes named by the shipped content descriptors.
inline constexpr const char* FreePaintSceneName = "DrawingsFreeScene";
inline constexpr const char* PhotographyPaintSceneName = "DrawingsPhotoScene";

void RegisterPaintingScenes(engine::SceneRegistry& scenes);

}  // namespace VTPaintEngine
