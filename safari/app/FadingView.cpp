/*
 * Stretches a panel to the screen's size, then fades its colour to clear and switches it off.
 * Update idles until the delayed call from Awake sets isFading.
 */
#include "safari/app/FadingView.h"

#include "engine/core/Time.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/Image.h"

namespace Tessant::PellowMiniSafari {

namespace {
// The faintest alpha that still shows: one step of an 8-bit channel.
constexpr float kSeenAlpha = 1.0f / 255.0f;
}  // namespace

void FadingView::Awake() {
  if (engine::Image* panel = fadePanel.Get()) {
    panel->GetTransform().SetLocalScale(
        {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()), 0.0f});
    Invoke([this] { isFading = true; }, 0.5f);
  }
}

void FadingView::Update() {
  if (!isFading) return;
  engine::Image* panel = fadePanel.Get();
  if (!panel) return;
  // Each step removes a share of what is left, 3% at speed 1.5 and 0.02 s a frame, so alpha
  // shrinks ever more slowly and needs the cutoff below to finish.
  panel->color = engine::Color::Lerp(panel->color, engine::Color::Clear(), fadeSpeed * engine::Time::DeltaTime());
  if (panel->color.a >= kSeenAlpha) return;
  panel->color = engine::Color::Clear();
  panel->SetEnabled(false);
  isFading = false;
}

}  // namespace Tessant::PellowMiniSafari
