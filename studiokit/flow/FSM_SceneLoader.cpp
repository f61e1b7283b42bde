/*
 * Waits for two reports with a single flag: the first Step() of a visit sets initialized and the
 * next one takes the default transition. Entry connects to the view signal before it compares
 * scenes or calls the host, so a view that registers during that call is still counted. Exit
 * disconnects and clears the flags.
 */
#include "studiokit/flow/FSM_SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "studiokit/app/ViewHost.h"

namespace Tessant::StudioKit::Safari {

void FSM_SceneLoader::OnStateEnter(engine::Animator& entered, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(entered, info, layer);
  m_inState = true;
  const int visit = ++m_visit;
  if (ViewHost* host = ViewHost::Active())
    m_viewLoaded = host->OnViewLoaded.ConnectScoped([this](UIView*) { Step(); });
  else
    engine::Log::Error("FSM_SceneLoader: there is no application object to register views with");

  engine::Scene* active = engine::Engine::Current().SceneLoader().GetActiveScene();
  if (active && active->Name() == sceneToLoad.SceneName()) {
    Step();
    return;
  }
  auto& external = VTExternal::VTExternalInterface::Instance();
  if (!external.OpenScene) {
    engine::Log::Error("FSM_SceneLoader: the host cannot open the scene " + sceneToLoad.SceneName());
    return;
  }
  external.OpenScene(sceneToLoad.SceneName(), [this, visit] { OnSceneLoaded(visit); }, hideLoadingScreen);
}

void FSM_SceneLoader::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  m_viewLoaded.Disconnect();
  initialized = false;
  m_inState = false;
}

void FSM_SceneLoader::OnSceneLoaded(int visit) {
  // The flag drops an answer that comes after exit, when the numbers still match. The number drops
  // one from an earlier visit: left and entered again while loading, the first answer carries 1
  // while m_visit is 2.
  if (!m_inState || visit != m_visit) return;
  auto& external = VTExternal::VTExternalInterface::Instance();
  if (external.ClearMemory) external.ClearMemory();
  Step();
}

void FSM_SceneLoader::Step() {
  if (initialized)
    TriggerDefaultTransition();
  else
    initialized = true;
}

}  // namespace Tessant::StudioKit::Safari
