#pragma once
// The quiz's scene, built in code: the store with the shipped quiz data, the globe with its camera rig,
// vehicle and route, and the canvas with the panels, mascot, progress bar and banners.

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace vta::Planet {

inline constexpr const char* PlanetSceneName = "PlanetScene";

void BuildPlanetScene(engine::Scene& scene);
// Registers the quiz's scenes; app/ calls it at start.
void RegisterGeoQuizScenes(engine::SceneRegistry& scenes);

}  // namespace vta::Planet
