/*
 * Fills the engine's registries with the content area's object templates and its story scene.
 * RegisterContentTemplates first hands over the content commands, then registers the cache, the
 * managers, the avatar and surprise figures and the customization templates, mostly as names
 * paired with callbacks that fill in the root object they are given. BuildStoryPlayerScene puts
 * the story scene together in code: stage, player, stores, loading screen and customization
 * screens sit under one story root, while a separate host object holds the renderer that feeds the
 * player.
 */
#include "content/manager/ContentTemplates.h"

#include "appbase/model/ContentCommands.h"
#include "content/manager/ContentManager.h"
#include "services/avatargallery/AvatarFigure.h"
#include "content/manager/AppServiceManager.h"
#include "content/cache/CacheManager.h"
#include "content/storyplayer/StoryPlayerScene.h"
#include "content/storyplayer/StoryPlayerVontrelContentRenderer.h"
#include "engine/core/SceneObject.h"
#include "framework/Theme/Theme.h"
#include "storyplayer/cyos/CreateYourOwnStoryDelegate.h"
#include "storyplayer/cyos/StoryCustomizationStore.h"
#include "storyplayer/loading/StoryLoadingScene.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/pages/StoryRenderer.h"
#include "storyplayer/pages/StoryStage.h"
#include "storyplayer/player/StoryPlayerContentRenderer.h"
#include "storyplayer/util/StoryPlayerLogger.h"
#include "storyplayer/navigation/StoryProgressNotifier.h"

namespace vta {

namespace {

// The avatar models that the shipped "avatars" bundle names, full and simple, one per avatar: each a
// figure of meshes in the avatar's own colours.
void RegisterAvatarModels(engine::TemplateRegistry& templates) {
  // Indexed by the numeric value of AvatarModelType, so the order must follow the enum and each
  // value below Total needs a name here. Value 0 gives "Templates/Avatars/Avatar_Scuba" and
  // "Templates/Avatars/AvatarSimple_Scuba".
  const char* kinds[] = {"Scuba", "Pilot", "Warrior", "Robot", "Firefighter", "Climber"};
  for (int i = 0; i < static_cast<int>(AvatarModelType::Total); ++i) {
    const auto type = static_cast<AvatarModelType>(i);
    // Both prefixes get the same builder, so the full and the simple name lead to the same figure.
    // The type is captured by value because the callback can run after this loop has ended.
    for (const char* prefix : {"Avatar_", "AvatarSimple_"})
      templates.Register(std::string("Templates/Avatars/") + prefix + kinds[i],
                         [type](engine::SceneObject& root) { BuildAvatarFigure(root, type); });
  }
}

// The surprise models this build can show: a surprise's downloaded model bundle names one of them (its
// asset is the model's template path). Each stands on its feet at the origin, facing the camera's way.
void RegisterSurpriseModels(engine::TemplateRegistry& templates) {
  struct Model {
    const char* name;
    theme::FigureSpec look;
  };
  const Model models[] = {
      {"Bear", {.body = {0.55f, 0.36f, 0.22f}, .skin = {0.80f, 0.62f, 0.42f}, .accent = {0.40f, 0.25f, 0.15f}, .height = 1.2f,
                .kind = theme::FigureSpec::Kind::Bear}},
      {"Bird", {.body = theme::palette::Sun, .skin = {1.0f, 0.93f, 0.70f}, .accent = theme::palette::Coral, .height = 1.0f,
                .kind = theme::FigureSpec::Kind::Bird}},
  };
  // The look is copied into the callback, since the array is gone once this function returns. A
  // further model needs only another row above.
  for (const Model& model : models)
    templates.Register(std::string(kSurpriseModelFolder) + model.name,
                       [look = model.look](engine::SceneObject& root) { theme::Figure("Figure", &root.GetTransform(), look); });
}

}  // namespace

void RegisterContentTemplates(engine::TemplateRegistry& templates) {
  SetContentCommands({.Ready = [] {
                        // A missing manager reads as "not ready"; so does one whose Initialized is
                        // not yet set.
                        return ContentManager::HasInstance() && ContentManager::Instance() &&
                               ContentManager::Instance()->Initialized;
                      },
                      .CloseOpenContent = &ContentManager::CloseExternalContent,
                      .OpenParentalDashboard = &ContentManager::OpenParentalDashboard,
                      .CountryChanged = [] {
                        // The manager is looked up when the country changes, not when the command
                        // is set; without one the change is dropped.
                        if (auto* content = ContentManager::Instance()) content->OnCountryChanged();
                      }});
  templates.Register(std::string(CacheManager::Template.Name),
                     [](engine::SceneObject& root) { root.AddComponent<CacheManager>(); });
  ContentManager::RegisterTemplate(templates);
  AppServiceManager::RegisterTemplate(templates);
  RegisterAvatarModels(templates);
  RegisterSurpriseModels(templates);
  RegisterCustomizationTemplates(templates);
}

void RegisterContentScenes(engine::SceneRegistry& scenes) { scenes.Register("StoryPlayerScene", BuildStoryPlayerScene); }

void BuildStoryPlayerScene(engine::Scene&) {
  engine::SceneObject* sceneRoot = engine::SceneObject::Create("StoryPlayerScene");
  engine::SceneObject* storyRoot = engine::SceneObject::Create("NonCustomizableStoryRoot", &sceneRoot->GetTransform());
  // The stage first: the navigation store takes the main camera's size when it starts.
  const StoryStage stage = BuildStoryStage(&storyRoot->GetTransform());
  // The player and the stores share the story root, so switching that one object off and on in
  // StoryPlayerScene::Awake reaches them together.
  auto* player = storyRoot->AddComponent<StoryPlayerContentRenderer>();
  storyRoot->AddComponent<StoryNavigationStore>();
  storyRoot->AddComponent<StoryPlayerLogger>();
  storyRoot->AddComponent<StoryProgressNotifier>();
  storyRoot->AddComponent<StoryCustomizationStore>();
  StoryLoadingScene::AddTo(*engine::SceneObject::Create("StoryLoading", &storyRoot->GetTransform()), stage.Renderer);
  player->CreateYourOwnDelegate = BuildCustomizationScreens(&storyRoot->GetTransform(), stage.Renderer);
  sceneRoot->AddComponent<StoryPlayerScene>()->NonCustomizableStoryRoot = storyRoot;

  // Created without a parent, so toggling the story root does not touch this object; it reaches
  // the player through the reference set below.
  engine::SceneObject* host = engine::SceneObject::Create("StoryPlayerVontrelContentRenderer");
  host->AddComponent<StoryPlayerVontrelContentRenderer>()->StoryPlayerContentRenderer = player;
}

}  // namespace vta
