#pragma once
// SurpriseLand's scene, built in code: the home area with its bridges, the four island templates (read
// from the shipped island layout), the store, the island renderer and its grid, the orbit camera, the
// avatar's markers, the joystick overlay, and the templates of stars, bubble, locator and tokens.

namespace engine {
class Scene;
class SceneRegistry;
class TemplateRegistry;
}  // namespace engine

namespace vta {

inline constexpr const char* SurpriselandSceneName = "SurpriselandScene";
// The shipped layout of the home area and the islands.
inline constexpr const char* SurpriselandLayoutFile = "SurpriseLand/Islands.json";

void BuildSurpriselandScene(engine::Scene& scene);
void RegisterSurpriseLandScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);

}  // namespace vta
