#pragma once
// The quiz's music: one piece per continent, faded over when the continent changes, and a low-pass
// filter that the globe closes while the question panel is up.

#include <memory>

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class AudioClip;
class AudioLowPassFilter;
class AudioSource;
}  // namespace engine

namespace vta::Planet {

class PlanetBackgroundMusicRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  // Set in the scene.
  engine::Ref<engine::AudioSource> m_AudioSource;
  std::shared_ptr<engine::AudioClip> m_EuropeMusic, m_NorthAmericaMusic, m_SouthAmericaMusic, m_AsiaMusic,
      m_AfricaMusic, m_OceaniaMusic, m_IntroMusic;
  engine::Ref<engine::AudioLowPassFilter> m_LowPassFilter;
  float m_MaxVolume = 0.7f;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
  // Fades out to 0.15 over waitTime, switches to `music`, fades back in to m_MaxVolume; nothing when that
  // music plays already.
  void ChangeMusic(const std::shared_ptr<engine::AudioClip>& music, float waitTime);
  void SetAudioLowpassFilter(int frequency);
};

}  // namespace vta::Planet
