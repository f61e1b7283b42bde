#pragma once
// Faders of the music game: move one value of a target component (a volume, an opacity, an alpha) to a
// fixed "in" or "out" value over a fixed time, one step per frame, and tell when they got there. A new fade
// cancels the running one (whose completion then never comes) and starts from wherever the value stands.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"

namespace engine {
class AudioSource;
class CanvasGroup;
class Image;
}

namespace Tessant::StudioKit {

template <class T>
class AbstractFader : public engine::Component {
 public:
  engine::Signal<> OnFadeInCompleted;
  engine::Signal<> OnFadeOutCompleted;
  engine::Ref<T> m_TargetComponent;
  float m_ValueFadeOut = 0.0f;
  float m_ValueFadeIn = 1.0f;
  float m_FadeTime = 0.5f;
  bool m_StartAtFadeOut = false;

  float FadeTime() const { return m_FadeTime; }
  virtual float TargetValue() const = 0;
  virtual void UpdateTargetValue(float value) = 0;
  virtual void ExtendCompleteFadeIn() {}
  virtual void ExtendCompleteFadeOut() {}

  void Start() override {
    if (m_StartAtFadeOut) ResetAtFadeOut();
  }
  void FadeIn() { Begin(m_ValueFadeIn, true); }
  void FadeOut() { Begin(m_ValueFadeOut, false); }
  void ResetAtFadeIn() { UpdateTargetValue(m_ValueFadeIn); }
  void ResetAtFadeOut() { UpdateTargetValue(m_ValueFadeOut); }
  void StopFade() { StopCoroutine(m_fade); }
  bool IsFading() const { return m_fade.IsRunning(); }

 private:
  void Begin(float to, bool in) {
    StopFade();
    m_fade = StartCoroutine(Fade(TargetValue(), to, in));
  }
  engine::Routine Fade(float from, float to, bool in);
  void Complete(bool in) {
    m_fade = engine::TaskHandle();
    if (in) {
      ExtendCompleteFadeIn();
      OnFadeInCompleted();
    } else {
      ExtendCompleteFadeOut();
      OnFadeOutCompleted();
    }
  }

  engine::TaskHandle m_fade;
};

// An audio source's volume, and the music's main theme and variation.
class AudioFader : public AbstractFader<engine::AudioSource> {
 public:
  std::shared_ptr<engine::AudioClip> mainTheme;
  std::shared_ptr<engine::AudioClip> variationTheme;

  // A completed fade-in starts the source when it is not playing.
  void Awake() override;
  float TargetValue() const override;
  void UpdateTargetValue(float value) override;
  bool IsAudioClipPlaying() const;
  void PlayAudioClip();
  void StopAudioClip();
  // Fade out, put the variation on, fade in.
  void MusicVariationStart();
  void StartMusicVariation();
  // Fade out, put the main theme on, fade in.
  void MusicVariationStop();
  void StopMusicVariation();
  void SetMainTheme();

 private:
  void Put(const std::shared_ptr<engine::AudioClip>& clip);
  int m_variationStart = 0;
  int m_variationStop = 0;
};

// A canvas group's opacity; interaction on at a completed fade-in and off at a completed fade-out.
class CanvasFader : public AbstractFader<engine::CanvasGroup> {
 public:
  bool EnableAtFadeIn = true;
  bool DisableAtFadeOut = true;
  float TargetValue() const override;
  void UpdateTargetValue(float value) override;
  void ExtendCompleteFadeIn() override;
  void ExtendCompleteFadeOut() override;
  void EnableInteraction();
  void DisableInteraction();
};

// An image's alpha; its red, green and blue stay.
class ImageFader : public AbstractFader<engine::Image> {
 public:
  float TargetValue() const override;
  void UpdateTargetValue(float value) override;
};

}  // namespace Tessant::StudioKit
