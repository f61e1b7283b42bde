/*
 * Starts the intro piece in a loop and then answers each continent change with the piece for that
 * continent. The intro piece also serves when no single continent applies. One audio source plays
 * everything, so ChangeMusic has to lower the volume, swap the clip and raise the volume in
 * sequence.
 */
#include "geoquiz/presentation/PlanetBackgroundMusicRenderer.h"

#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "geoquiz/PlanetActions.h"

namespace vta::Planet {

void PlanetBackgroundMusicRenderer::Start() {
  if (m_AudioSource) {
    m_AudioSource->clip = m_IntroMusic;
    m_AudioSource->loop = true;
    m_AudioSource->Play();
  }
  FluxStoreRenderer<PlanetStore>::Start();
}

void PlanetBackgroundMusicRenderer::ChangeMusic(const std::shared_ptr<engine::AudioClip>& music, float waitTime) {
  // Changes between continents that share a clip do not restart it.
  if (!m_AudioSource || music == m_AudioSource->clip) return;
  engine::AudioSource* source = m_AudioSource.Get();
  auto volume = [source] { return source->Volume(); };
  auto setVolume = [source](float v) { source->SetVolume(v); };
  const float maxVolume = m_MaxVolume;
  // With a waitTime of 0.4 the volume falls for 0.4 s, the clip changes at 0.15, and the volume
  // rises for 0.4 s. The steps hold a raw pointer to the source, hence the link to it. The target
  // volume is copied, so a later change of m_MaxVolume does not affect a running fade.
  engine::Tween::NewSequence()
      .Append(engine::Tween::To(volume, setVolume, 0.15f, waitTime))
      .AppendCallback([source, music] {
        source->clip = music;
        source->Play();
      })
      .Append(engine::Tween::To(volume, setVolume, maxVolume, waitTime))
      .SetLink(*source);
}

void PlanetBackgroundMusicRenderer::SetAudioLowpassFilter(int frequency) {
  if (m_LowPassFilter) m_LowPassFilter->cutoffFrequency = static_cast<float>(frequency);
}

void PlanetBackgroundMusicRenderer::Refresh(Flux::EventPtr refreshEvent) {
  auto change = Flux::As<PlanetChangedContinent>(refreshEvent);
  if (!change) return;
  switch (change->Continent) {
    case Continents::EU: ChangeMusic(m_EuropeMusic, 0.4f); break;
    case Continents::AS: ChangeMusic(m_AsiaMusic, 0.4f); break;
    case Continents::NA: ChangeMusic(m_NorthAmericaMusic, 0.4f); break;
    case Continents::AF: ChangeMusic(m_AfricaMusic, 0.4f); break;
    case Continents::OC: ChangeMusic(m_OceaniaMusic, 0.4f); break;
    case Continents::SA: ChangeMusic(m_SouthAmericaMusic, 0.4f); break;
    case Continents::ALL: ChangeMusic(m_IntroMusic, 0.4f); break;
  }
}

}  // namespace vta::Planet
