/*
 * Fades a group of panels together by writing one alpha to each of their canvas groups, frame by
 * frame in a coroutine, and raises onPanelFaded at the end.
 */
#include "musicgame/flow/FirstLoadingScreenFade.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasGroup.h"

namespace Tessant::Gnombles {

void FirstLoadingScreenFade::Start() {
  SetAlpha(0.0f);
  StartFade(fadeTime, FadeType::Fade_In);
}

void FirstLoadingScreenFade::StartFade(float time, FadeType fadeType) { StartCoroutine(Fade(time, fadeType)); }

void FirstLoadingScreenFade::SetAlpha(float alpha) {
  for (LoadingPanel& panel : loadingPanels)
    if (engine::CanvasGroup* group = panel.canvasGroup.Get()) group->alpha = alpha;
}

engine::Routine FirstLoadingScreenFade::Fade(float time, FadeType fadeType) {
  const bool in = fadeType == FadeType::Fade_In;
  const float from = in ? 0.0f : 1.0f;
  const float to = in ? 1.0f : 0.0f;
  // A time of zero or less skips the loop, so nothing is divided by zero and the panels jump to
  // the end value.
  for (float elapsed = 0.0f; elapsed < time;) {
    elapsed += engine::Time::DeltaTime();
    SetAlpha(engine::Mathf::Lerp(from, to, elapsed / time));
    co_yield nullptr;
  }
  SetAlpha(to);
  onPanelFaded();
}

}  // namespace Tessant::Gnombles
