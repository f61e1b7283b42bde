#pragma once
// The loading pieces of a story scene, placed on one object: the bundle manager, the resource fetcher,
// the player's built-in font table (data file "StoryPlayer/SharedFontCache.json") and the four loaders.
// The scene builder calls it once, with the story renderer.

namespace engine {
class SceneObject;
}  // namespace engine

namespace vta {

class StoryPageLoader;
class StoryPageUnloader;
class StoryPlayerAssetBundleManager;
class StoryPlayerResourceFetcher;
class StoryRenderer;
class StorySharedFontCache;

struct StoryLoadingScene {
  StoryPlayerAssetBundleManager* Manager = nullptr;
  StoryPlayerResourceFetcher* Fetcher = nullptr;
  StoryPageLoader* PageLoader = nullptr;
  StoryPageUnloader* Unloader = nullptr;

  // `renderer` is the story renderer whose loading screen the unloader waits for (none: no wait).
  static StoryLoadingScene AddTo(engine::SceneObject& object, StoryRenderer* renderer);
  // The built-in font table; empty (with an error logged) when its data file is missing or unreadable.
  static StorySharedFontCache LoadSharedFontCache();
};

}  // namespace vta
