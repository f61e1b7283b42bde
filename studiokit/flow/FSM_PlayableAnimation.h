#pragma once
// A flow state that plays a timeline on entry and takes the default transition when it has run out.

#include <memory>

#include "engine/anim/Timeline.h"
#include "studiokit/flow/AnimationManager.h"
#include "studiokit/flow/FSM_Base.h"

namespace Tessant::StudioKit::Safari {

class FSM_PlayableAnimation : public FSM_Base {
 public:
  std::shared_ptr<engine::TimelineAsset> playbleAsset;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  virtual void PlayAnimation();
  virtual void OnAnimationComplete();

 protected:
  engine::Ref<AnimationManager> animationManager;

 private:
  engine::Connection m_complete;
};

}  // namespace Tessant::StudioKit::Safari
