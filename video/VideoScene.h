#pragma once
// "VideoScene", built in code: the video store, the player with its movie player, the channel grid and
// the player's controls; and the templates of the grid's category buttons, channel cells and clip cells.

namespace engine {
class Scene;
class SceneRegistry;
class TemplateRegistry;
}  // namespace engine

namespace vta {

struct VideoSceneNames {
  static constexpr const char* Scene = "VideoScene";
  static constexpr const char* CategoryTemplate = "Video/Category";
  static constexpr const char* ChannelTemplate = "Video/ChannelCell";
  static constexpr const char* VideoCellTemplate = "Video/VideoCell";
};

void BuildVideoScene(engine::Scene& scene);
void RegisterVideoScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);

}  // namespace vta
