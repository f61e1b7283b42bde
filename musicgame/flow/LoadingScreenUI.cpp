/*
 * Drives the loading screen through its four looks. Show and Hide set the fade direction and pick
 * the look; the black overlay finishes on the spot, while the other looks run a fade coroutine
 * that then starts the characters' animation or reports completion. Each path that finishes ends
 * in OnAnimationCompleted, which passes the stored direction to the listeners. The look must be
 * set before Show, and listeners must be connected by then, since the signal can be raised inside
 * the call.
 */
#include "musicgame/flow/LoadingScreenUI.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "musicgame/flow/FSM_Trigger.h"
#include "studiokit/ui/UIObject.h"

namespace Tessant::Gnombles {

namespace {

std::string Unexpected(LoadingScreenUI::LoadingScreenType type, const char* operation) {
  return "Loading type " + std::to_string(static_cast<int>(type)) +
         " unexpected: are you sure to have implemented its '" + operation + "' function?";
}

}  // namespace

void LoadingScreenUI::Start() { CanvasGroup(); }

// Found or added on first use and then cached, so Show works even when it runs before Start.
engine::CanvasGroup* LoadingScreenUI::CanvasGroup() {
  if (!m_canvasGroup) {
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = Object().AddComponent<engine::CanvasGroup>();
    m_canvasGroup = engine::Ref<engine::CanvasGroup>(group);
  }
  return m_canvasGroup.Get();
}

void LoadingScreenUI::Show() {
  // Set before the switch because the black overlay raises the signal inside this call, and the
  // signal carries this value.
  currentFadeType = FadeType::FadeIn;
  Object().SetActive(true);
  engine::CanvasGroup* group = CanvasGroup();
  // A finished fade-out leaves this group transparent and deaf to input, so each Show has to
  // restore all three values.
  group->alpha = 1.0f;
  group->interactable = true;
  group->blocksRaycasts = true;
  switch (m_loadingType) {
    case LoadingScreenType::Gnombles:
    case LoadingScreenType::FastGnombles:
      SetLoadingGnomblesEnabled(1.0f, true);
      break;
    case LoadingScreenType::ProgressBar:
      SetLoadingScreenEnabled(1.0f, true);
      break;
    case LoadingScreenType::BlackOverlay:
      if (engine::Image* overlay = blackOverlay.Get()) overlay->Object().SetActive(true);
      OnAnimationCompleted();
      break;
    default:
      engine::Log::Error(Unexpected(m_loadingType, "Show"));
  }
}

void LoadingScreenUI::Hide() {
  currentFadeType = FadeType::FadeOut;
  switch (m_loadingType) {
    case LoadingScreenType::Gnombles:
    case LoadingScreenType::FastGnombles:
      SetLoadingGnomblesEnabled(1.0f, false);
      break;
    case LoadingScreenType::ProgressBar:
      SetLoadingScreenEnabled(1.0f, false);
      break;
    case LoadingScreenType::BlackOverlay:
      if (engine::Image* overlay = blackOverlay.Get()) overlay->Object().SetActive(false);
      OnAnimationCompleted();
      break;
    default:
      engine::Log::Error(Unexpected(m_loadingType, "Hide"));
  }
}

// The black overlay has no bar, and a bar that is not assigned is skipped, so loaders can call
// this whatever the look.
void LoadingScreenUI::UpdateBarValue(float value) {
  engine::Slider* bar = nullptr;
  switch (m_loadingType) {
    case LoadingScreenType::ProgressBar: bar = loadingBar.Get(); break;
    case LoadingScreenType::Gnombles:
    case LoadingScreenType::FastGnombles: bar = loadingBarGnombles.Get(); break;
    default: break;
  }
  if (bar) bar->SetValue(value);
}

void LoadingScreenUI::SetLoadingScreenEnabled(float animationTime, bool value) {
  Enable(progressUI.Get(), loadingBar.Get(), animationTime, value);
}

void LoadingScreenUI::SetLoadingGnomblesEnabled(float animationTime, bool value) {
  Enable(gnomblesUI.Get(), loadingBarGnombles.Get(), animationTime, value);
}

// The bar and the canvas group are handed to the coroutine as Refs, not raw pointers, because it
// runs over many frames and looks them up again in each one.
void LoadingScreenUI::Enable(StudioKit::Music::UIObject* ui, engine::Slider* bar, float animationTime, bool value) {
  if (ui) ui->Object().SetActive(true);
  if (animationTime <= 0.0f) {
    OnAnimationCompleted();
    return;
  }
  const FadeType fade = value ? FadeType::FadeIn : FadeType::FadeOut;
  currentFadeType = fade;
  engine::Ref<engine::CanvasGroup> group(ui ? ui->GetCanvasGroup() : nullptr);
  StartCoroutine(FadeAnimationTask(engine::Ref<engine::Slider>(bar), group, animationTime, fade));
}

void LoadingScreenUI::OnAnimationCompleted() { onAnimationCompleted(currentFadeType); }

void LoadingScreenUI::OnIntroAnimationCompleted() { StartCoroutine(StartLoadingTask()); }

engine::Routine LoadingScreenUI::FadeAnimationTask(engine::Ref<engine::Slider> bar,
                                                   engine::Ref<engine::CanvasGroup> uiCanvasGroup,
                                                   float animationTime, FadeType fadeType) {
  const bool in = fadeType == FadeType::FadeIn;
  // The bar is emptied before the fade-in so that it does not appear with the value of the
  // previous load.
  if (in)
    if (engine::Slider* slider = bar.Get()) slider->SetValue(0.0f);
  const float from = in ? 0.0f : 1.0f;
  const float to = in ? 1.0f : 0.0f;
  // The alpha is set before the time is added, so the first frame shows the start value. With a
  // time of 1 and frames of 0.25 s, a fade-in shows 0, 0.25, 0.5 and 0.75, and the line after the
  // loop sets exactly 1.
  for (float elapsed = 0.0f; elapsed < animationTime;) {
    if (engine::CanvasGroup* group = uiCanvasGroup.Get())
      group->alpha = engine::Mathf::Lerp(from, to, elapsed / animationTime);
    elapsed += engine::Time::DeltaTime();
    co_yield nullptr;
  }
  if (engine::CanvasGroup* group = uiCanvasGroup.Get()) group->alpha = to;
  // The component's own group goes transparent and stops blocking input only after the look has
  // faded, so the screen beneath gets no clicks during the fade.
  if (!in) {
    engine::CanvasGroup* own = CanvasGroup();
    own->alpha = 0.0f;
    own->interactable = false;
    own->blocksRaycasts = false;
  }

  engine::Animator* animator = gnomblesAnimator.Get();
  switch (m_loadingType) {
    case LoadingScreenType::FastGnombles:
      if (in) {
        if (animator) animator->SetTrigger(AnimatorTriggers::QuickShow);
        // The quick look does not wait for the animation's event: completion follows from the
        // one-second task started here. The slow look starts the same task from
        // OnIntroAnimationCompleted instead.
        StartCoroutine(StartLoadingTask());
      } else {
        if (animator) animator->SetTrigger(AnimatorTriggers::Hide);
        OnAnimationCompleted();
      }
      break;
    case LoadingScreenType::Gnombles:
      if (in) {
        // The end of this animation calls OnIntroAnimationCompleted.
        if (animator) animator->SetTrigger(AnimatorTriggers::Show);
      } else {
        if (animator) animator->SetTrigger(AnimatorTriggers::Hide);
        OnAnimationCompleted();
      }
      break;
    // The progress bar has no characters to animate, so the end of the fade is its completion in
    // both directions.
    default:
      OnAnimationCompleted();
  }
}

engine::Routine LoadingScreenUI::StartLoadingTask() {
  const engine::WaitForSeconds second{1.0f};
  co_yield second;
  OnAnimationCompleted();
}

}  // namespace Tessant::Gnombles
