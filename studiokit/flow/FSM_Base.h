#pragma once
// The base of the studio modules' flow states: a behaviour on an animator state that remembers the animator
// that entered it and leaves by setting a named trigger on it. Two variants: the photo safari's
// (Safari::FSM_Base, default transition "Proceed", a flow clock that stops while the animator is disabled)
// and the music game's (Music::FSM_Base, default transition "Forward", one operation per flow trigger, and
// the device back key handed to the current view first, else to ActionKeyEscape).

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"

namespace Tessant::StudioKit {

namespace Safari {

class FSM_Base : public engine::StateMachineBehaviour {
 public:
  static constexpr const char* TRIGGER_PROCEED = "Proceed";

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  // Sets "Proceed".
  void TriggerDefaultTransition();
  virtual void SetTrigger(int triggerHash);
  engine::Animator* GetAnimator() const { return animator.Get(); }
  // The frame's time step while the animator is enabled, else 0.
  virtual float GetFSMDeltaTime() const;

 protected:
  engine::Ref<engine::Animator> animator;
};

}  // namespace Safari

namespace Music {

class FSM_Base : public engine::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  // The back key: the current view may consume it, else ActionKeyEscape runs.
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  // What the state does on the back key that no view consumed; nothing by default.
  virtual void ActionKeyEscape() {}

  void TriggerDefaultTransition() { GoForward(); }
  void GoForward() { Set("Forward"); }
  void GoBackward() { Set("Backward"); }
  void GoGame() { Set("Game"); }
  void GoHome() { Set("Home"); }
  void GoMap() { Set("Map"); }
  void GoAlbum() { Set("Album"); }
  void GoScan() { Set("Scan"); }
  void GoUnlock() { Set("Unlock"); }
  void GoReset() { Set("Reset"); }
  void GoTutorial() { Set("Tutorial"); }

 protected:
  engine::Ref<engine::Animator> m_FSM;

 private:
  void Set(const char* trigger);
};

}  // namespace Music

}  // namespace Tessant::StudioKit
