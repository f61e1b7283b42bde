#pragma once
// The play-room scene, built in code: a room of simple shapes with its room objects, their camera views
// and tap areas, the hanging drawings, the room camera and its navigation, the store, the overlay, the
// download panel and the tooltips.

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace vta {

inline constexpr const char* PlayRoomSceneName = "PlayRoomScene";

void BuildPlayRoomScene(engine::Scene& scene);
void RegisterPlayRoomScenes(engine::SceneRegistry& scenes);

}  // namespace vta
