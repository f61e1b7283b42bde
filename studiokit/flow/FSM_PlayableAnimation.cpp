#include "studiokit/flow/FSM_PlayableAnimation.h"

namespace Tessant::StudioKit::Safari {

void FSM_PlayableAnimation::OnStateEnter(engine::Animator& entered, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(entered, info, layer);
  animationManager = engine::Ref<AnimationManager>(AnimationManager::Instance());
  if (AnimationManager* manager = animationManager.Get())
    m_complete = manager->onAnimationComplete.ConnectScoped([this] { OnAnimationComplete(); });
  PlayAnimation();
}

void FSM_PlayableAnimation::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  m_complete.Disconnect();
}

void FSM_PlayableAnimation::PlayAnimation() {
  if (AnimationManager* manager = animationManager.Get()) manager->Play(playbleAsset);
}

void FSM_PlayableAnimation::OnAnimationComplete() { TriggerDefaultTransition(); }

}  // namespace Tessant::StudioKit::Safari
