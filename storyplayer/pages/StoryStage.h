#pragma once
// The story scene's display, built in code: a screen canvas scaled to a 1920 x 1080 design, the page
// container in its middle, the loading screen in front (fully visible at first, so the first page can be
// shown), the looping music player, the persistent sound player and the story renderer over them.

namespace engine {
class RectTransform;
class SceneObject;
class Transform;
}  // namespace engine

namespace vta {

class StoryAudioResourcePlayer;
class StoryPageLoadingRenderer;
class StoryPersistentAudioResourcePlayer;
class StoryRenderer;

struct StoryStage {
  engine::SceneObject* Canvas = nullptr;
  engine::RectTransform* PageContainer = nullptr;
  StoryPageLoadingRenderer* Loading = nullptr;
  StoryAudioResourcePlayer* Music = nullptr;
  StoryPersistentAudioResourcePlayer* Sounds = nullptr;
  StoryRenderer* Renderer = nullptr;
};

StoryStage BuildStoryStage(engine::Transform* parent);

}  // namespace vta
