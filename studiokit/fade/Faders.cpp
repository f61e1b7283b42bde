/*
 * Runs timed fades as coroutines on an audio volume, a canvas group's alpha or an image's alpha.
 * Each fade starts from TargetValue, steps through UpdateTargetValue, and ends in Complete, which
 * calls the subclass hook before the signal. AudioFader chains two fades through that signal to
 * change clips at the faded-out volume. Without a target component a fade still runs its time and
 * completes, changing nothing.
 */
#include "studiokit/fade/Faders.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Tessant::StudioKit {

template <class T>
engine::Routine AbstractFader<T>::Fade(float from, float to, bool in) {
  float elapsed = 0.0f;
  while (elapsed < m_FadeTime) {
    // Time is added first, so the first step already moves. With a fade time of 0.5 and frames of
    // 0.2 s, t is 0.4, 0.8 and then 1, where the clamp stops the overshoot of 1.2.
    elapsed += engine::Time::DeltaTime();
    const float t = engine::Mathf::Clamp01(elapsed / m_FadeTime);
    UpdateTargetValue(from + (to - from) * t);
    co_yield nullptr;
  }
  // Reached one resume after the last value was set, so that value gets its own frame before
  // listeners run.
  Complete(in);
}

// The body of Fade is not in the header, so a fader for another component type needs its own
// instantiation here, or it will not link.
template class AbstractFader<engine::AudioSource>;
template class AbstractFader<engine::CanvasGroup>;
template class AbstractFader<engine::Image>;

// ---- AudioFader

void AudioFader::Awake() {
  OnFadeInCompleted.Connect([this] {
    if (!IsAudioClipPlaying()) PlayAudioClip();
  });
}

float AudioFader::TargetValue() const { return m_TargetComponent ? m_TargetComponent->Volume() : 0.0f; }

void AudioFader::UpdateTargetValue(float value) {
  if (m_TargetComponent) m_TargetComponent->SetVolume(engine::Mathf::Clamp01(value));
}

bool AudioFader::IsAudioClipPlaying() const { return m_TargetComponent && m_TargetComponent->IsPlaying(); }

void AudioFader::PlayAudioClip() {
  if (m_TargetComponent) m_TargetComponent->Play();
}

void AudioFader::StopAudioClip() {
  if (m_TargetComponent) m_TargetComponent->Stop();
}

void AudioFader::Put(const std::shared_ptr<engine::AudioClip>& clip) {
  if (m_TargetComponent) m_TargetComponent->clip = clip;
}

void AudioFader::MusicVariationStart() {
  m_variationStart = OnFadeOutCompleted.Connect([this] { StartMusicVariation(); });
  FadeOut();
}

void AudioFader::StartMusicVariation() {
  // The handler removes itself to run once; left connected, it would put the variation on again
  // after later fade-outs, including the one that MusicVariationStop starts.
  OnFadeOutCompleted.Disconnect(m_variationStart);
  Put(variationTheme);
  FadeIn();
}

void AudioFader::MusicVariationStop() {
  m_variationStop = OnFadeOutCompleted.Connect([this] { StopMusicVariation(); });
  FadeOut();
}

void AudioFader::StopMusicVariation() {
  OnFadeOutCompleted.Disconnect(m_variationStop);
  Put(mainTheme);
  FadeIn();
}

void AudioFader::SetMainTheme() {
  Put(mainTheme);
  MusicVariationStop();
}

// ---- CanvasFader

float CanvasFader::TargetValue() const { return m_TargetComponent ? m_TargetComponent->alpha : 0.0f; }

void CanvasFader::UpdateTargetValue(float value) {
  if (m_TargetComponent) m_TargetComponent->alpha = engine::Mathf::Clamp01(value);
}

// Runs before OnFadeInCompleted is raised, so its listeners find the group already interactive.
void CanvasFader::ExtendCompleteFadeIn() {
  if (EnableAtFadeIn) EnableInteraction();
}

void CanvasFader::ExtendCompleteFadeOut() {
  if (DisableAtFadeOut) DisableInteraction();
}

void CanvasFader::EnableInteraction() {
  if (!m_TargetComponent) return;
  m_TargetComponent->interactable = true;
  m_TargetComponent->blocksRaycasts = true;
}

void CanvasFader::DisableInteraction() {
  if (!m_TargetComponent) return;
  m_TargetComponent->interactable = false;
  m_TargetComponent->blocksRaycasts = false;
}

// ---- ImageFader

float ImageFader::TargetValue() const { return m_TargetComponent ? m_TargetComponent->color.a : 0.0f; }

void ImageFader::UpdateTargetValue(float value) {
  if (engine::Image* image = m_TargetComponent.Get()) image->color.a = engine::Mathf::Clamp01(value);
}

}  // namespace Tessant::StudioKit
