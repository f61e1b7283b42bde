#pragma once
// Plays one animation effect on its element: the effect's prepare step puts the element in its start
// state; after the effect's delay its perform step runs as a tween with the effect's easing (Pop and
// CharByChar always linear) and loop, and its sound plays. The effect delegate of the play context may
// hold a perform back and run it later. A disabled renderer kills its tween without finishing it.

#include <functional>
#include <map>

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "storyplayer/model/StoryActions.h"

namespace engine {
class RectTransform;
}

namespace vta {

class StoryAudioResourcePlayer;

using PrepareAnimationDict = std::map<StoryAnimationEffectType, std::function<void()>>;
using PeformAnimationDict = std::map<StoryAnimationEffectType, std::function<engine::Tween()>>;

// The engine ease of a document ease number (the flash curves, which the engine lacks, run linearly).
engine::Ease ToEngineEase(StoryEase ease);

class StoryAnimationEffectRenderer : public engine::Component {
 public:
  StoryAnimationEffect AnimationEffect;
  // Made sure on the element when the effect has a sound.
  StoryAudioResourcePlayer* AudioEffectPlayer = nullptr;
  PrepareAnimationDict PrepareAnimation;
  PeformAnimationDict PerformAnimation;
  engine::RectTransform* rt = nullptr;
  // The anchored position the move-from-edge steps return to.
  engine::Vector2 originalPosition;
  engine::Tween currentAnimationTween;
  std::function<void()> OnAnimationStarted = [] {};
  std::function<void()> OnAnimationFinished = [] {};

  void Awake() override;
  void OnDisable() override;

  void PrepareToRenderAnimation(const StoryAnimationEffect& effect);
  void RenderAnimation(const StoryAnimationEffect& effect);
  void PerformActualAnimation();
  void PlayAnimationSound();

 private:
  void FillSteps();
  // Remembers the anchored position and moves the element beyond a screen edge.
  void MoveBeyondEdge(StoryAnimationEffectType type);
};

}  // namespace vta
