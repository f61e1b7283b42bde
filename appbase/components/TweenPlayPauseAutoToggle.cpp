/*
 * Two parallel lists, filled in Awake, pair each tween animation with the playing state it had at
 * the last pause. The visibility and the enable callbacks share them through PauseAll and
 * ResumeAll.
 */
#include "appbase/components/TweenPlayPauseAutoToggle.h"

#include "engine/anim/TweenAnimation.h"

namespace vta {

void TweenPlayPauseAutoToggle::Awake() {
  tweenAnimations.clear();
  for (engine::TweenAnimation* animation : Object().GetComponents<engine::TweenAnimation>())
    tweenAnimations.emplace_back(animation);
  // Same length as tweenAnimations, so one index serves both lists. All false means that a resume
  // before any pause starts nothing.
  wasTweenAnimationPlaying.assign(tweenAnimations.size(), false);
}

void TweenPlayPauseAutoToggle::PauseAll() {
  for (size_t i = 0; i < tweenAnimations.size(); ++i) {
    engine::TweenAnimation* animation = tweenAnimations[i].Get();
    if (!animation) continue;
    engine::Tween& tween = animation->GetTween();
    // Read before Pause(), after which the tween would no longer count as playing.
    wasTweenAnimationPlaying[i] = tween.IsPlaying();
    tween.Pause();
  }
}

void TweenPlayPauseAutoToggle::ResumeAll() {
  for (size_t i = 0; i < tweenAnimations.size(); ++i) {
    engine::TweenAnimation* animation = tweenAnimations[i].Get();
    if (animation && wasTweenAnimationPlaying[i]) animation->GetTween().Play();
  }
}

void TweenPlayPauseAutoToggle::OnBecameInvisible() {
  if (PauseWhenInvisible && !tweenAnimations.empty()) PauseAll();
}

void TweenPlayPauseAutoToggle::OnBecameVisible() {
  if (PauseWhenInvisible && !tweenAnimations.empty()) ResumeAll();
}

void TweenPlayPauseAutoToggle::OnDisable() {
  if (!tweenAnimations.empty()) PauseAll();
}

void TweenPlayPauseAutoToggle::OnEnable() {
  // The first enable has no earlier disable to undo, so it only sets the flag.
  if (!alreadyEnabled) {
    alreadyEnabled = true;
    return;
  }
  if (!tweenAnimations.empty()) ResumeAll();
}

}  // namespace vta
