/*
 * Joins trigger detectors to the effects and actions they start. Setting up either one hands the
 * trigger to a detector and connects a callback to its OnTrigger signal. The callback reads the
 * effect or action stored in the component, so that field has to stay valid for as long as the
 * trigger can fire.
 */
#include "storyplayer/effects/StoryTriggeredRenderers.h"

#include "storyplayer/effects/StoryAnimationEffectRenderer.h"
#include "storyplayer/effects/StoryTriggerDetector.h"
#include "storyplayer/toys/StoryToyDetector.h"
#include "storyplayer/util/StoryPlayerLogger.h"

namespace vta {

void StoryTriggeredAnimationEffectRenderer::Awake() {
  // Added, not ensured: an element with three animations needs three detectors and three
  // renderers, each with its own trigger and state.
  TriggerDetector = Object().AddComponent<StoryTriggerDetector>();
  AnimationEffectRenderer = Object().AddComponent<StoryAnimationEffectRenderer>();
}

void StoryTriggeredAnimationEffectRenderer::RenderTriggeredAnimation(const StoryTriggeredAnimationEffect& triggeredEffect,
                                                                     std::function<void()> onAnimationStarted,
                                                                     std::function<void()> onAnimationFinished) {
  CurrentTriggeredAnimationEffect = triggeredEffect;
  TriggerDetector->WaitForTrigger(CurrentTriggeredAnimationEffect.Trigger);
  AnimationEffectRenderer->OnAnimationStarted = std::move(onAnimationStarted);
  AnimationEffectRenderer->OnAnimationFinished = std::move(onAnimationFinished);
  // Runs while the trigger is still awaited, so a Pop element, for example, stays at scale zero
  // until it fires.
  AnimationEffectRenderer->PrepareToRenderAnimation(CurrentTriggeredAnimationEffect.Animation);
  const engine::Ref<StoryTriggeredAnimationEffectRenderer> self(this);
  TriggerDetector->OnTrigger.Connect([self] {
    if (auto* renderer = self.Get())
      renderer->AnimationEffectRenderer->RenderAnimation(renderer->CurrentTriggeredAnimationEffect.Animation);
  });
}

void StoryTriggeredActionPerformer::SetupAction(const StoryTriggeredAction& triggeredAction, bool isToy) {
  CurrentAction = triggeredAction.Action;
  StoryTriggerWaiter* waiter = nullptr;
  // Just one of the two detector fields gets set, and PerformAction tells a toy action by
  // ToyDetector being non-null.
  if (isToy)
    waiter = ToyDetector = Object().AddComponent<StoryToyDetector>();
  else
    waiter = TriggerDetector = Object().AddComponent<StoryTriggerDetector>();
  const engine::Ref<StoryTriggeredActionPerformer> self(this);
  waiter->OnTrigger.Connect([self] {
    if (auto* performer = self.Get()) performer->PerformAction();
  });
  waiter->WaitForTrigger(triggeredAction.Trigger);
}

void StoryTriggeredActionPerformer::PerformAction() {
  // The log says "Click" for any trigger that is not a toy's, page entry included.
  StoryPlayerLogger::LogInfo(std::string("Performing action From ") + (ToyDetector ? "From Toy" : "Click") + ": " +
                             CurrentAction.ToString());
  CurrentAction.Perform(false);
}

}  // namespace vta
