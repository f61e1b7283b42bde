#pragma once
// The painting activities' scenes, registered by the app at start.

namespace engine {
class SceneRegistry;
class TemplateRegistry;
}  // namespace engine

namespace VTPaintEngine {

// The entry scenes named by the shipped content descriptors.
inline constexpr const char* FreePaintSceneName = "DrawingsFreeScene";
inline constexpr const char* PhotographyPaintSceneName = "DrawingsPhotoScene";
inline constexpr const char* MagicPaintingsSceneName = "DrawingsMagicScene";

// The scenes, and the object templates their content bundles name (the colouring pages).
void RegisterPaintingScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);

}  // namespace VTPaintEngine
