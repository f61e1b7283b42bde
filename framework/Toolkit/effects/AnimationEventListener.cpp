#include "framework/Toolkit/effects/AnimationEventListener.h"

namespace vta {

void AnimationEventListener::ExecuteAction(int i) {
  if (i < 0 || static_cast<size_t>(i) >= Actions.size() || !Actions[static_cast<size_t>(i)]) return;
  // A copy, so a listener that changes the list while it runs does not disturb the walk.
  const ActionList list = *Actions[static_cast<size_t>(i)];
  for (const auto& action : list)
    if (action) action();
}

void AnimationEventListener::OnAnimationEvent(const engine::AnimationEvent& e) {
  if (e.functionName == "ExecuteAction") ExecuteAction(e.intParameter);
}

}  // namespace vta
