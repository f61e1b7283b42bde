/*
 * Adds the loading components to one object and wires them together: the fetcher gets the bundle
 * manager, the story-wide loader gets the fetcher, and the unloader gets the page loader, the
 * manager and the renderer. The font table comes from a data file read once per scene.
 */
#include "storyplayer/loading/StoryLoadingScene.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "storyplayer/loading/StoryPageLoading.h"
#include "storyplayer/loading/StoryPlayerAssetBundleManager.h"
#include "storyplayer/loading/StoryPlayerResourceFetcher.h"
#include "storyplayer/pages/StoryRenderer.h"

namespace vta {

StorySharedFontCache StoryLoadingScene::LoadSharedFontCache() {
  constexpr const char* kFile = "StoryPlayer/SharedFontCache.json";
  std::optional<std::string> text = engine::Resources::LoadText(kFile);
  if (!text) {
    engine::Log::Error(std::string("[StoryPlayer] The font table ") + kFile + " is missing");
    return {};
  }
  // Reading malformed data may throw; catching it here lets the scene still be built, with an
  // empty table.
  try {
    return engine::JsonUtility::FromJson<StorySharedFontCache>(*text);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[StoryPlayer] The font table ") + kFile + " does not read: " + e.what());
    return {};
  }
}

StoryLoadingScene StoryLoadingScene::AddTo(engine::SceneObject& object, StoryRenderer* renderer) {
  StoryLoadingScene scene;
  // The story-wide loader, the page loader and the preloader share this one table, which lives as
  // long as one of them holds it.
  auto fonts = std::make_shared<StorySharedFontCache>(LoadSharedFontCache());
  scene.Manager = object.AddComponent<StoryPlayerAssetBundleManager>();
  scene.Fetcher = object.AddComponent<StoryPlayerResourceFetcher>();
  scene.Fetcher->StoryPlayerAssetBundleManager = scene.Manager;
  auto* persistent = object.AddComponent<StoryPersistentResourcesLoader>();
  persistent->SharedFontCache = fonts;
  persistent->ResourceFetcher = scene.Fetcher;
  scene.PageLoader = object.AddComponent<StoryPageLoader>();
  scene.PageLoader->SharedFontCache = fonts;
  object.AddComponent<StoryPagePreloader>()->SharedFontCache = fonts;
  scene.Unloader = object.AddComponent<StoryPageUnloader>();
  // The unloader takes the operation to release from this loader; without it nothing would be
  // released.
  scene.Unloader->PageLoader = scene.PageLoader;
  scene.Unloader->StoryPlayerAssetBundleManager = scene.Manager;
  scene.Unloader->StoryRenderer = renderer;
  return scene;
}

}  // namespace vta
