#include "musicgame/flow/FSM_SceneLoader.h"
#include "studiokit/app/ModuleLog.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "musicgame/app/ApplicationController.h"

namespace Tessant::Gnombles {

namespace {

engine::Routine LoadSceneTask(std::string sceneName, float minShowTime, engine::Ref<LoadingScreenUI> screen) {
  std::shared_ptr<engine::SceneLoadOperation> load =
      engine::Engine::Current().SceneLoader().LoadSceneAsync(sceneName);
  if (!load) co_return;  // an unknown scene (logged by the scene manager)
  const engine::WaitForEndOfFrame endOfFrame;
  while (!load->IsDone()) {
    if (LoadingScreenUI* ui = screen.Get()) ui->UpdateBarValue(load->Progress());
    co_yield endOfFrame;
  }
  // The new scene's view registers with the controller when it starts.
  for (;;) {
    ApplicationController* app = ApplicationController::Instance();
    if (app && app->CurrentView()) break;
    co_yield endOfFrame;
  }
  if (LoadingScreenUI* ui = screen.Get()) ui->UpdateBarValue(1.0f);
  for (float shown = 0.0f; shown < minShowTime; shown += engine::Time::DeltaTime()) co_yield nullptr;
  StudioKit::ModuleLog::Info("On Scene Loaded");
  if (LoadingScreenUI* ui = screen.Get()) ui->Hide();
}

}  // namespace

void FSM_SceneLoader::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(animator, info, layer);
  ApplicationController* app = ApplicationController::Instance();
  loadingUI = engine::Ref<LoadingScreenUI>(app ? app->GetLoadingScreen() : nullptr);
  LoadingScreenUI* ui = loadingUI.Get();
  if (!ui) {
    engine::Log::Error("Gnombles: there is no loading screen to load " + sceneToLoad.SceneName() + " behind");
    return;
  }
  m_completed = ui->onAnimationCompleted.ConnectScoped(
      [this](LoadingScreenUI::FadeType fadeType) { OnLoadingAnimationCompleted(fadeType); });
  ui->SetLoadingScreenType(loadingType);
  ui->Show();
}

void FSM_SceneLoader::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  m_completed.Disconnect();
}

void FSM_SceneLoader::OnLoadingAnimationCompleted(LoadingScreenUI::FadeType fadeType) {
  if (fadeType == LoadingScreenUI::FadeType::FadeOut) {
    TriggerTransition();
    return;
  }
  ApplicationController* app = ApplicationController::Instance();
  if (!app) return;
  // A loading screen with something to see (the characters, a bar) stays up a while; the plain black
  // overlay is only the cut between two screens, and a while of it is a black screen.
  const LoadingScreenUI* ui = loadingUI.Get();
  const bool blackCut = ui && ui->LoadingType() == LoadingScreenUI::LoadingScreenType::BlackOverlay;
  app->StartCoroutine(LoadSceneTask(sceneToLoad.SceneName(), blackCut ? 0.0f : screenLoadingMinShowTime, loadingUI));
}

}  // namespace Tessant::Gnombles
