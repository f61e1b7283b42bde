#pragma once
// The play-room scene, built in code: a room of simple shapes with its room objects, their camera views
// and tap areas, the hanging drawings, the room camera and its navigation, the store, the overlay, the
// download panel and the tooltips.

namespace engine {
class Scene;
class SceneRegistry;
class TemplateRegistry;
}  // namespace engine

namespace vta {

inline constexpr const char* PlayRoomSceneName = "PlayRoomScene";

void BuildPlayRoomScene(engine::Scene& scene);
// The scene and its templates (the overlay's bubble).
void RegisterPlayRoomScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);

}  // namespace vta
