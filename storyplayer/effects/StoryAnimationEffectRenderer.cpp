/*
 * Runs one effect on one element through two maps keyed by effect type: prepare steps that set a
 * start state, and perform steps that return a tween. Awake fills the maps, so it has to run
 * before an effect is prepared or rendered. RenderAnimation waits out the delay and hands over to
 * PerformActualAnimation, which asks the delegate, makes the tween and then gives it loop, ease
 * and completion callback. The steps read AnimationEffect when they run, so the effect stored last
 * supplies their values.
 */
#include "storyplayer/effects/StoryAnimationEffectRenderer.h"

#include "engine/device/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "storyplayer/audio/StoryAudioResourcePlayer.h"
#include "storyplayer/effects/StoryTextCharByCharAnimationEffectRenderer.h"
#include "storyplayer/elements/StoryElementLayoutRenderers.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {

// The cast relies on StoryEase and engine::Ease giving the same number to the same curve from 0 to
// InOutBounce; reordering either enum would silently pick other curves.
engine::Ease ToEngineEase(StoryEase ease) {
  // A number outside the table (and the flash curves, which the engine lacks) plays linear.
  const int value = static_cast<int>(ease);
  if (value >= 0 && value <= static_cast<int>(StoryEase::InOutBounce)) return static_cast<engine::Ease>(value);
  return engine::Ease::Linear;
}

void StoryAnimationEffectRenderer::Awake() {
  rt = &StoryLayoutRect(Object());
  // Needs rt to be set already: the steps copy the pointer, so steps filled earlier would keep
  // null.
  FillSteps();
}

void StoryAnimationEffectRenderer::OnDisable() { currentAnimationTween.Kill(); }

// Converts a point on the screen edge into the rectangle's own space and shifts the element until
// its opposite side lies on that edge. SizeDelta equals the real size only while both anchors
// coincide, which StoryElementTransformRenderer sees to.
void StoryAnimationEffectRenderer::MoveBeyondEdge(StoryAnimationEffectType type) {
  // Stored before the early return below, so the perform step has a valid target even when the
  // conversion fails; the element then stays where it is.
  originalPosition = rt->AnchoredPosition();
  using T = StoryAnimationEffectType;
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  // Left and bottom share the origin because the switch below reads just one coordinate: x for
  // left and right, y for top and bottom.
  const engine::Vector2 corner = type == T::MoveFromTop     ? engine::Vector2{0, height}
                                 : type == T::MoveFromRight ? engine::Vector2{width, 0}
                                                            : engine::Vector2{0, 0};
  engine::Canvas* canvas = StoryLayoutRect(Object()).Object().GetComponentInParent<engine::Canvas>();
  const engine::Camera* camera = canvas ? canvas->EventCamera() : nullptr;
  engine::Vector3 world;
  if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, corner, camera, world)) return;
  const engine::Vector3 local = rt->InverseTransformPoint(world);
  const engine::Vector2 size = rt->SizeDelta();
  const engine::Vector2 pivot = rt->Pivot();
  engine::Vector2 position = originalPosition;
  switch (type) {
    // With the screen edge at local x -300, width 100 and pivot 0.5, x changes by -300 - 50 =
    // -350, which puts the element's right side at -300, on the edge.
    case T::MoveFromLeft: position.x += local.x - size.x * (1 - pivot.x); break;
    case T::MoveFromTop: position.y += local.y + size.y * pivot.y; break;
    case T::MoveFromRight: position.x += local.x + size.x * pivot.x; break;
    default: position.y += local.y - size.y * (1 - pivot.y); break;
  }
  rt->SetAnchoredPosition(position);
}

// The lambdas outlive this call inside the maps, so they capture by value; a reference to a local
// such as moveBack or seconds would dangle.
void StoryAnimationEffectRenderer::FillSteps() {
  using T = StoryAnimationEffectType;
  engine::RectTransform* rect = rt;
  const auto seconds = [this] { return AnimationEffect.DurationInSeconds(); };
  // Reads originalPosition when the tween is made, not when the maps are filled, so MoveBeyondEdge
  // must have stored it by then.
  const auto moveBack = [this, rect] {
    return engine::Tween::To([rect] { return rect->AnchoredPosition(); },
                             [rect](engine::Vector2 v) { rect->SetAnchoredPosition(v); }, originalPosition,
                             AnimationEffect.DurationInSeconds());
  };

  PrepareAnimation[T::Pop] = [rect] { rect->SetLocalScale(engine::Vector3::Zero()); };
  PerformAnimation[T::Pop] = [rect, seconds] { return engine::Tween::Scale(*rect, 1.0f, seconds()); };

  PrepareAnimation[T::Fade] = [this] { SceneObjectExtensions::EnsureComponent<engine::CanvasGroup>(Object())->alpha = 0; };
  PerformAnimation[T::Fade] = [this, seconds] {
    auto* group = SceneObjectExtensions::EnsureComponent<engine::CanvasGroup>(Object());
    return engine::Tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.0f, seconds())
        .SetLink(*this);
  };

  for (T edge : {T::MoveFromLeft, T::MoveFromTop, T::MoveFromRight, T::MoveFromBottom}) {
    PrepareAnimation[edge] = [this, edge] { MoveBeyondEdge(edge); };
    PerformAnimation[edge] = [moveBack, this] { return moveBack().SetLink(*this); };
  }

  // Scale, Rotate and MoveBy have no prepare step: they start from whatever state the element is
  // in when they are performed.
  PerformAnimation[T::Scale] = [this, rect, seconds] { return engine::Tween::Scale(*rect, AnimationEffect.Value, seconds()); };

  PrepareAnimation[T::CharByChar] = [this] {
    SceneObjectExtensions::EnsureComponent<StoryTextCharByCharAnimationEffectRenderer>(Object())->PrepareAnimation();
  };
  PerformAnimation[T::CharByChar] = [this] {
    auto* letters = SceneObjectExtensions::EnsureComponent<StoryTextCharByCharAnimationEffectRenderer>(Object());
    return AnimationEffect.UseSpeedInsteadOfDuration
               ? letters->PerformAnimationWithSpeed(AnimationEffect.Speed)
               : letters->PerformAnimationWithDuration(AnimationEffect.DurationInSeconds());
  };

  PerformAnimation[T::Rotate] = [this, rect, seconds] {
    return engine::Tween::LocalRotate(*rect, {0, 0, AnimationEffect.Value}, seconds(), engine::RotateMode::Fast);
  };

  // The end point is worked out at each run, so repeated runs add up: from x 10 with a move of 5,
  // the first ends at 15 and a later one at 20.
  PerformAnimation[T::MoveBy] = [this, rect, seconds] {
    const engine::Vector2 end = rect->AnchoredPosition() + engine::Vector2{AnimationEffect.Move.x, AnimationEffect.Move.y};
    return engine::Tween::To([rect] { return rect->AnchoredPosition(); },
                             [rect](engine::Vector2 v) { rect->SetAnchoredPosition(v); }, end, seconds())
        .SetLink(*this);
  };
}

void StoryAnimationEffectRenderer::PrepareToRenderAnimation(const StoryAnimationEffect& effect) {
  AnimationEffect = effect;
  if (auto step = PrepareAnimation.find(AnimationEffect.Type); step != PrepareAnimation.end()) step->second();
}

void StoryAnimationEffectRenderer::RenderAnimation(const StoryAnimationEffect& effect) {
  AnimationEffect = effect;
  // The player is made before the delay starts, so PlayAnimationSound finds it when the delay is
  // over.
  if (!AnimationEffect.Sound.IsEmpty())
    AudioEffectPlayer = SceneObjectExtensions::EnsureComponent<StoryAudioResourcePlayer>(Object());
  // A type with no perform step still waits for the delay and plays its sound.
  Invoke(
      [this] {
        if (PerformAnimation.contains(AnimationEffect.Type))
          PerformActualAnimation();
        else
          PlayAnimationSound();
      },
      AnimationEffect.DelayInSeconds());
}

void StoryAnimationEffectRenderer::PerformActualAnimation() {
  // When the delegate answers false, nothing starts here. Calling later runs this method from the
  // top, so the delegate is asked again. The callback holds a Ref instead of this because the
  // renderer may be gone by then.
  if (const auto& delegate = StoryPlayContext::Current().AnimationEffectRendererDelegate) {
    const engine::Ref<StoryAnimationEffectRenderer> self(this);
    const auto later = [self] {
      if (auto* renderer = self.Get()) renderer->PerformActualAnimation();
    };
    if (!delegate->WillPerformAnimationEffect(*this, AnimationEffect, later)) return;
  }
  const auto step = PerformAnimation.find(AnimationEffect.Type);
  // Looked up again because a held-back call can come after AnimationEffect has been replaced by a
  // type with no perform step.
  if (step == PerformAnimation.end()) return;
  currentAnimationTween = step->second();
  OnAnimationStarted();
  if (AnimationEffect.Loop)
    currentAnimationTween.SetLoops(-1, static_cast<engine::LoopType>(static_cast<int>(AnimationEffect.LoopType)));
  currentAnimationTween.SetEase(AnimationEffect.CanCustomizeEase() ? ToEngineEase(AnimationEffect.Ease)
                                                                   : engine::Ease::Linear);
  const engine::Ref<StoryAnimationEffectRenderer> self(this);
  currentAnimationTween.OnComplete([self] {
    if (auto* renderer = self.Get()) renderer->OnAnimationFinished();
  });
  // Comes after the delegate's decision, so a held-back effect keeps its sound back too.
  PlayAnimationSound();
}

void StoryAnimationEffectRenderer::PlayAnimationSound() {
  // The player stays set after an effect with sound, so the current effect's sound is checked as
  // well.
  if (AudioEffectPlayer && !AnimationEffect.Sound.IsEmpty()) AudioEffectPlayer->PlayAudio(AnimationEffect.Sound);
}

}  // namespace vta
