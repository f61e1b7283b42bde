/*
 * Synthesises mono clips at 22,050 samples a second. Tune strings dying notes together and Glide
 * sweeps one tone; both work out their samples one by one, shape the ends with Envelope and pass
 * the buffer to Make, which wraps it in an engine clip. No state is kept between calls.
 */
#include "geoquiz/PlanetSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace vta::Planet {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530717958647692f;

// A short fade at both ends so that notes do not click.
float Envelope(int i, int length) {
  // The fade is a quarter of the sound but at most 220 samples, about 10 ms: a note of 5512
  // samples fades over 220, not 1378.
  const int fade = std::min(length / 4, kRate / 100);
  if (fade <= 0) return 1.0f;
  if (i < fade) return static_cast<float>(i) / static_cast<float>(fade);
  if (i > length - fade) return static_cast<float>(length - i) / static_cast<float>(fade);
  return 1.0f;
}

std::shared_ptr<engine::AudioClip> Make(const std::string& name, const std::vector<float>& samples) {
  // A clip is at least one frame long, even when there are no notes to fill it.
  auto clip = engine::AudioClip::Create(name, std::max<int>(1, static_cast<int>(samples.size())), 1, kRate);
  if (!samples.empty()) clip->SetData(samples, 0);
  return clip;
}

}  // namespace

std::shared_ptr<engine::AudioClip> PlanetSounds::Tune(const std::string& name, const std::vector<int>& notes,
                                                      float noteSeconds, float volume) {
  const int perNote = std::max(1, static_cast<int>(noteSeconds * kRate));
  std::vector<float> samples;
  samples.reserve(notes.size() * static_cast<size_t>(perNote));
  for (int note : notes) {
    // Twelve semitones double the pitch: note 3 gives 220 * 2^(3/12), about 261.6 Hz.
    const float hz = 220.0f * std::pow(2.0f, static_cast<float>(note) / 12.0f);
    for (int i = 0; i < perNote; ++i) {
      // A rest still fills perNote samples with silence, so later notes keep their time.
      if (note < -24) {
        samples.push_back(0);
        continue;
      }
      const float t = static_cast<float>(i) / kRate;
      // A plucked tone: the fundamental and a softer octave, dying away over the note.
      const float decay = std::exp(-3.0f * static_cast<float>(i) / static_cast<float>(perNote));
      const float wave = std::sin(kTwoPi * hz * t) + 0.3f * std::sin(kTwoPi * 2 * hz * t);
      // The two sines sum to less than 1.3, and 1.3 * 0.75 is 0.975, so the peak stays within
      // volume.
      samples.push_back(volume * 0.75f * wave * decay * Envelope(i, perNote));
    }
  }
  return Make(name, samples);
}

std::shared_ptr<engine::AudioClip> PlanetSounds::Glide(const std::string& name, float fromHz, float toHz, float seconds,
                                                       float volume, float wobble) {
  const int length = std::max(1, static_cast<int>(seconds * kRate));
  std::vector<float> samples(static_cast<size_t>(length));
  float phase = 0;
  for (int i = 0; i < length; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(length);
    float hz = fromHz + (toHz - fromHz) * u;
    if (wobble > 0) hz *= 1.0f + 0.05f * std::sin(kTwoPi * wobble * static_cast<float>(i) / kRate);
    // The phase is summed step by step because hz changes. Taking sin of hz times time instead
    // would overshoot: a glide from 400 to 800 Hz would end near 1200.
    phase += kTwoPi * hz / kRate;
    samples[static_cast<size_t>(i)] = volume * std::sin(phase) * Envelope(i, length);
  }
  return Make(name, samples);
}

}  // namespace vta::Planet
