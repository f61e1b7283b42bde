#pragma once
// What ties an element's effects and actions to their triggers: per triggered effect a trigger detector
// and an effect renderer of its own (the effect's start state is taken at once, the effect plays on each
// firing); per triggered action a trigger detector, or a toy detector for a toy action, that performs
// the action on each firing.

#include <functional>

#include "engine/core/SceneObject.h"
#include "storyplayer/model/StoryActions.h"

namespace vta {

class StoryAnimationEffectRenderer;
class StoryToyDetector;
class StoryTriggerDetector;

class StoryTriggeredAnimationEffectRenderer : public engine::Component {
 public:
  StoryTriggerDetector* TriggerDetector = nullptr;
  StoryAnimationEffectRenderer* AnimationEffectRenderer = nullptr;
  StoryTriggeredAnimationEffect CurrentTriggeredAnimationEffect;

  void Awake() override;

  void RenderTriggeredAnimation(const StoryTriggeredAnimationEffect& triggeredEffect,
                                std::function<void()> onAnimationStarted, std::function<void()> onAnimationFinished);
};

class StoryTriggeredActionPerformer : public engine::Component {
 public:
  StoryTriggerDetector* TriggerDetector = nullptr;
  StoryToyDetector* ToyDetector = nullptr;
  StoryAction CurrentAction;

  void SetupAction(const StoryTriggeredAction& triggeredAction, bool isToy);

 private:
  void PerformAction();
};

}  // namespace vta
