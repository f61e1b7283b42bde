#pragma once
// The story scene's display, built in code. Three layers, back to front: the page (background and
// elements) on a canvas seen by a camera of its own; the hosted mini-game, drawn in the world and on its
// own canvases through the scene's main camera (orthographic, half height 5, the size every page load
// restores); and a screen canvas holding the page's shared Close, Next and Previous buttons, which no
// game covers, and the loading screen in front of everything (fully visible at first, so the first page
// can be shown). Both canvases are scaled to a 1920 x 1080 design with the page in the middle. Beside
// them the looping music player, the persistent sound player and the story renderer.

namespace engine {
class Camera;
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
  // The main camera's half height: the games lay out in world units through it.
  static constexpr float MainCameraOrthographicSize = 5.0f;

  engine::Camera* PageCamera = nullptr;
  engine::Camera* MainCamera = nullptr;
  engine::SceneObject* Canvas = nullptr;
  engine::RectTransform* PageContainer = nullptr;
  engine::SceneObject* OverlayCanvas = nullptr;
  engine::RectTransform* NavigationContainer = nullptr;
  StoryPageLoadingRenderer* Loading = nullptr;
  StoryAudioResourcePlayer* Music = nullptr;
  StoryPersistentAudioResourcePlayer* Sounds = nullptr;
  StoryRenderer* Renderer = nullptr;
};

StoryStage BuildStoryStage(engine::Transform* parent);

}  // namespace vta
