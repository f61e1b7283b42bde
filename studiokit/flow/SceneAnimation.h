#pragma once
// An animated scene piece: StartAnimation switches its animator's object on and tells once when the
// animator's current state has played to its end.

#include "engine/anim/Animator.h"
#include "engine/core/Signal.h"

namespace Tessant::StudioKit::Safari {

class SceneAnimation : public engine::Component {
 public:
  engine::Signal<> onAnimationComplete;

  void StartAnimation();
  // For animation events.
  void AnimationComplete() { onAnimationComplete(); }
  engine::Animator* GetAnimator();

 private:
  engine::Routine WaitForEnd();
  engine::Ref<engine::Animator> animator;
};

}  // namespace Tessant::StudioKit::Safari
