/*
 * Registers the content area's templates and the story player's scene, and builds that scene in
 * code. The scene consists of two separate object trees: one holds the player and its navigation
 * store, the other a host component linked to that player.
 */
#include "content/ContentTemplates.h"

#include "content/AppServiceManager.h"
#include "content/cache/CacheManager.h"
#include "content/storyplayer/StoryPlayerScene.h"
#include "content/storyplayer/StoryPlayerVontrelContentRenderer.h"
#include "engine/core/SceneObject.h"
#include "storyplayer/StoryNavigationStore.h"
#include "storyplayer/StoryPlayerContentRenderer.h"

namespace vta {

void RegisterContentTemplates(engine::TemplateRegistry& templates) {
  // The key is taken from the class's own Template attribute, so the two names cannot drift apart.
  templates.Register(std::string(CacheManager::Template.Name),
                     [](engine::SceneObject& root) { root.AddComponent<CacheManager>(); });
  AppServiceManager::RegisterTemplate(templates);
}

void RegisterContentScenes(engine::SceneRegistry& scenes) { scenes.Register("StoryPlayerScene", BuildStoryPlayerScene); }

void BuildStoryPlayerScene(engine::Scene&) {
  engine::SceneObject* sceneRoot = engine::SceneObject::Create("StoryPlayerScene");
  engine::SceneObject* storyRoot = engine::SceneObject::Create("NonCustomizableStoryRoot", &sceneRoot->GetTransform());
  // The pointer is kept because the host component, built last, has to be linked to this very
  // player.
  auto* player = storyRoot->AddComponent<StoryPlayerContentRenderer>();
  storyRoot->AddComponent<StoryNavigationStore>();
  sceneRoot->AddComponent<StoryPlayerScene>()->NonCustomizableStoryRoot = storyRoot;

  engine::SceneObject* host = engine::SceneObject::Create("StoryPlayerVontrelContentRenderer");
  host->AddComponent<StoryPlayerVontrelContentRenderer>()->StoryPlayerContentRenderer = player;
}

}  // namespace vta
