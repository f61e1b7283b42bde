/*
 * Both bases keep the animator given to OnStateEnter and set their triggers on it, so an override
 * of OnStateEnter must call the base first; without an animator a trigger is silently dropped.
 */
#include "studiokit/flow/FSM_Base.h"

#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "studiokit/app/ViewHost.h"
#include "studiokit/ui/UIView.h"

namespace Tessant::StudioKit {

namespace Safari {

void FSM_Base::OnStateEnter(engine::Animator& entered, const engine::AnimatorStateInfo&, int) {
  animator = engine::Ref<engine::Animator>(&entered);
}

// Goes through the virtual SetTrigger, so a subclass that overrides it also receives the default
// transition.
void FSM_Base::TriggerDefaultTransition() { SetTrigger(engine::Animator::StringToHash(TRIGGER_PROCEED)); }

void FSM_Base::SetTrigger(int triggerHash) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(triggerHash);
}

float FSM_Base::GetFSMDeltaTime() const {
  engine::Animator* a = animator.Get();
  return a && a->Enabled() ? engine::Time::DeltaTime() : 0.0f;
}

}  // namespace Safari

namespace Music {

void FSM_Base::OnStateEnter(engine::Animator& entered, const engine::AnimatorStateInfo&, int) {
  m_FSM = engine::Ref<engine::Animator>(&entered);
}

void FSM_Base::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  ViewHost* host = ViewHost::Active();
  StudioKit::UIView* view = host ? host->CurrentView() : nullptr;
  // A view that returns true ends the handling; with no host, no view or a false result,
  // ActionKeyEscape runs.
  if (view && view->SelectBackOnDevice()) return;
  ActionKeyEscape();
}

void FSM_Base::Set(const char* trigger) {
  if (engine::Animator* a = m_FSM.Get()) a->SetTrigger(trigger);
}

}  // namespace Music

}  // namespace Tessant::StudioKit
