#pragma once
// Sets a trigger on the animator beside it and, when asked, calls back once the animation that the trigger
// started has played to its end (the state before the trigger is first let run out).

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
}

namespace Tessant::Gnombles {

class AnimationCompleteEvent : public engine::Component {
 public:
  // The component's own animator, looked up on first use.
  engine::Animator* Animator();
  // Switches the object on and sets the trigger.
  void TriggerAnimation(int trigger);
  // As above; the callback replaces the pending one and the wait for the animation's end starts again.
  void TriggerAnimation(int trigger, std::function<void()> onComplete);
  // The current state on layer 0 has not played to its end yet.
  bool IsRunning();
  void ClearEvents() { onAnimationComplete = nullptr; }

  virtual void OnAnimationCompleted(int trigger);

 private:
  engine::Routine WaitAnimationTask(int trigger);
  float NormalizedTime();

  engine::Ref<engine::Animator> m_animator;
  engine::TaskHandle m_wait;
  std::function<void()> onAnimationComplete;
};

}  // namespace Tessant::Gnombles
