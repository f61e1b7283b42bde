#pragma once
// The music game's scene change: a flow state that shows the module's loading screen, loads the next scene
// itself once the screen covers everything, waits for the new scene's view to register, keeps the screen up
// for a minimum time, fades it out and then leaves by "Forward".
//
// The load runs as a frame task of the application controller, so it outlives the scene it replaces.

#include "engine/core/Signal.h"
#include "musicgame/flow/LoadingScreenUI.h"
#include "studiokit/flow/FSM_Base.h"
#include "studiokit/flow/SceneField.h"

namespace Tessant::Gnombles {

class FSM_SceneLoader : public StudioKit::Music::FSM_Base {
 public:
  StudioKit::SceneField sceneToLoad;
  LoadingScreenUI::LoadingScreenType loadingType = LoadingScreenUI::LoadingScreenType::BlackOverlay;
  // Seconds the screen stays after the new view has registered.
  float screenLoadingMinShowTime = 2.0f;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  // FadeIn: start loading; FadeOut: take the transition.
  virtual void OnLoadingAnimationCompleted(LoadingScreenUI::FadeType fadeType);
  virtual void TriggerTransition() { GoForward(); }

 protected:
  engine::Ref<LoadingScreenUI> loadingUI;

 private:
  engine::Connection m_completed;
};

// The plain scene loader of the flow.
class State_Loader : public FSM_SceneLoader {};

}  // namespace Tessant::Gnombles
