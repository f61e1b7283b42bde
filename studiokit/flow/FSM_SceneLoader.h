#pragma once
// The photo safari's scene-loading state. On entry it asks the host to open its scene (unless that scene
// is already active) and leaves by "Proceed" once both the host has reported the scene loaded and a view
// has registered with the application object, in either order. Entering with the scene already active
// counts as the first of the two.
//
// Reports that arrive after the state was left (a late host answer) belong to a visit that is over and are
// ignored, so they can neither move a later state on nor pre-arm the next visit.

#include "engine/core/Signal.h"
#include "studiokit/flow/FSM_Base.h"
#include "studiokit/flow/SceneField.h"

namespace Tessant::StudioKit::Safari {

class FSM_SceneLoader : public FSM_Base {
 public:
  SceneField sceneToLoad;
  // Passed to the host: hides its transition animation.
  bool hideLoadingScreen = false;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  // One barrier step, for other components.
  void Initialize() { Step(); }
  bool Initialized() const { return initialized; }

 private:
  void Step();
  void OnSceneLoaded(int visit);

  bool initialized = false;
  bool m_inState = false;
  int m_visit = 0;
  engine::Connection m_viewLoaded;
};

}  // namespace Tessant::StudioKit::Safari
