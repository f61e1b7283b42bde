/*
 * Plays clips on scene objects and mixes them into the device's audio. Enabled sources register in
 * a shared AudioState, and Update moves their positions on by the unscaled frame time. A hook at
 * the end of the frame then has AudioListener mix the registered sources and queue the result.
 * Mixing looks back from the current positions over the stretch Advance has just covered, so it
 * has to run after the updates.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct AudioState {
  std::vector<AudioSource*> sources;
  float listenerVolume = 1.0f;
  bool listenerPaused = false;
  Engine* outputEngine = nullptr;  // the engine whose frames feed the audio device
  double pendingFrames = 0;        // device frames owed but not queued yet (the fraction of a frame)
  std::vector<float> mix;
};

AudioState& A() { return EngineState<AudioState>(); }

// Feeds the audio device at the end of each frame of the current engine.
void HookOutput() {
  // Called on each enable; the check stops a second hook while the same engine stays current,
  // which would queue every frame's audio twice.
  if (!Engine::Exists() || A().outputEngine == &Engine::Current()) return;
  A().outputEngine = &Engine::Current();
  A().pendingFrames = 0;
  Engine::Current().AddHook(FramePhase::PostFrame, [] { AudioListener::QueueToDevice(Time::UnscaledDeltaTime()); });
}

}  // namespace

void AudioSource::SetVolume(float v) { m_volume = std::clamp(v, 0.0f, 1.0f); }
void AudioSource::SetPitch(float p) { m_pitch = std::clamp(p, -3.0f, 3.0f); }

float AudioSource::GroupPitch() const { return outputAudioMixerGroup ? outputAudioMixerGroup->Pitch() : 1.0f; }

void AudioSource::Play() {
  // A paused clip resumes where it was instead of restarting. If only one-shots were paused,
  // m_playing is false and the clip is started below.
  if (m_paused) {
    UnPause();
    if (m_playing) return;
  }
  if (m_playing) m_position = 0;  // playing again restarts
  m_playing = clip != nullptr;
  m_paused = false;
  m_delay = 0;
  // Backward play starts from the clip's end; from 0 the next Advance would stop a clip that
  // doesn't loop.
  if (clip && m_pitch < 0 && m_position <= 0) m_position = clip->Samples();
}

void AudioSource::PlayDelayed(float delaySeconds) {
  Play();
  // Set after Play, which clears the delay.
  m_delay = std::max(0.0f, delaySeconds);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  // Each one-shot has its own clip and position, so several can overlap, and changing `clip`
  // doesn't disturb them.
  m_oneShots.push_back({std::move(oneShot), std::max(0.0f, volumeScale), 0.0});
}

void AudioSource::Stop() {
  m_playing = false;
  m_paused = false;
  m_position = 0;
  m_delay = 0;
  m_oneShots.clear();
}

void AudioSource::Pause() {
  // An idle source takes no paused flag, which would otherwise hold back a later PlayOneShot.
  if (m_playing || !m_oneShots.empty()) m_paused = true;
}

void AudioSource::UnPause() { m_paused = false; }

bool AudioSource::IsPlaying() const { return !m_paused && (m_playing || !m_oneShots.empty()); }

float AudioSource::Time() const { return clip ? static_cast<float>(m_position / clip->Frequency()) : 0.0f; }

void AudioSource::SetTime(float seconds) {
  if (!clip) return;
  // The position is kept in clip frames. Seeking to 2 s in a clip of 1.5 s lands on its end, where
  // the next forward Advance stops or wraps it.
  m_position = std::clamp(static_cast<double>(seconds) * clip->Frequency(), 0.0, static_cast<double>(clip->Samples()));
}

int AudioSource::TimeSamples() const { return static_cast<int>(m_position); }

void AudioSource::SetTimeSamples(int samples) {
  if (!clip) return;
  m_position = std::clamp(static_cast<double>(samples), 0.0, static_cast<double>(clip->Samples()));
}

float AudioSource::EffectiveVolume() const {
  if (mute) return 0.0f;
  float v = m_volume;
  if (outputAudioMixerGroup) v *= outputAudioMixerGroup->EffectiveGain();
  if (!ignoreListenerVolume) v *= A().listenerVolume;
  // The factors multiply: volume 0.5, a group gain of 0.5 and a listener volume of 0.8 give 0.2.
  return v;
}

void AudioSource::GetOutputData(std::span<float> samples, int channel) const {
  std::fill(samples.begin(), samples.end(), 0.0f);
  if (m_paused || (A().listenerPaused && !ignoreListenerPause)) return;
  float gain = EffectiveVolume();
  int64_t n = static_cast<int64_t>(samples.size());
  auto mix = [&](const AudioClip& c, double position, float scale) {
    int64_t head = static_cast<int64_t>(position);
    for (int64_t i = 0; i < n; ++i) {
      // The span ends at the play position, at the clip's own rate: position 100 and a span of 4
      // read frames 97 to 100.
      int64_t frame = head - n + 1 + i;
      if (frame < 0 && !loop) continue;
      samples[static_cast<size_t>(i)] += c.SampleAt(frame, channel) * gain * scale;
    }
  };
  if (m_playing && clip && m_delay <= 0) mix(*clip, m_position, 1.0f);
  for (auto& shot : m_oneShots) mix(*shot.clip, shot.position, shot.scale);
}

// Adds to the buffer without clearing it, so that sources can be summed; AudioListener clears it
// before and clamps it after.
void AudioSource::MixOutput(std::span<float> interleaved, int channels, int sampleRate) const {
  if (channels < 1 || sampleRate < 1) return;
  if (m_paused || (A().listenerPaused && !ignoreListenerPause)) return;
  const float gain = EffectiveVolume();
  const int64_t frames = static_cast<int64_t>(interleaved.size()) / channels;
  const double pitch = static_cast<double>(m_pitch) * GroupPitch();
  // `step` clip frames per device frame; backwards (pitch below 0) the clip was read from above `position`.
  auto mix = [&](const AudioClip& c, double position, float scale, bool loops, double direction) {
    // A 22050 Hz clip on a 44100 Hz device at pitch 1 moves half a clip frame per device frame, so
    // each clip frame is used twice.
    const double step = static_cast<double>(c.Frequency()) * std::fabs(pitch) / sampleRate * direction;
    for (int64_t i = 0; i < frames; ++i) {
      // With 4 device frames, a step of 1 and position 100, this reads frames 96 to 99; with a
      // negative step it reads 104 down to 101.
      const auto frame = static_cast<int64_t>(std::floor(position - static_cast<double>(frames - i) * step));
      // A looping clip keeps its out-of-range frames, which SampleAt wraps, so a block that spans
      // the loop point joins the clip's end to its start.
      if ((frame < 0 || frame >= c.Samples()) && !loops) continue;
      // Device channels beyond the clip's repeat its last one, so a mono clip is heard on all of
      // them.
      for (int ch = 0; ch < channels; ++ch)
        interleaved[static_cast<size_t>(i * channels + ch)] +=
            c.SampleAt(frame, std::min(ch, c.Channels() - 1)) * gain * scale;
    }
  };
  if (m_playing && clip && m_delay <= 0) mix(*clip, m_position, 1.0f, loop, pitch < 0 ? -1.0 : 1.0);
  // One-shots don't loop and run forwards even at a negative pitch, as Advance moves them.
  for (auto& shot : m_oneShots) mix(*shot.clip, shot.position, shot.scale, false, 1.0);
}

void AudioSource::Advance(double seconds) {
  if (m_paused || (A().listenerPaused && !ignoreListenerPause) || seconds <= 0) return;
  double pitch = static_cast<double>(m_pitch) * GroupPitch();
  for (auto& shot : m_oneShots) shot.position += seconds * shot.clip->Frequency() * std::fabs(pitch);
  std::erase_if(m_oneShots, [](const OneShot& s) { return s.position >= s.clip->Samples(); });
  if (!m_playing) return;
  if (!clip) {
    m_playing = false;
    return;
  }
  if (m_delay > 0) {
    m_delay -= seconds;
    if (m_delay > 0) return;
    // Time left over from the delay goes into playback: a delay of 0.010 s and a frame of 0.016 s
    // leave 0.006 s, so the start isn't rounded to a whole frame.
    seconds = -m_delay;
    m_delay = 0;
  }
  double length = clip->Samples();
  m_position += seconds * clip->Frequency() * pitch;
  if (m_position >= length) {
    if (loop) {
      // Keeps the overshoot so that the loop stays in time, even when a step is longer than the
      // clip: 105 of 100 becomes 5.
      m_position = std::fmod(m_position, length);
    } else {
      m_playing = false;
      m_position = 0;
    }
  } else if (pitch < 0 && m_position <= 0) {
    if (loop) {
      // fmod keeps the negative sign here, so -5 of 100 becomes 95.
      m_position = length + std::fmod(m_position, length);
    } else {
      m_playing = false;
      m_position = 0;
    }
  }
}

AudioSource* AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
  SceneObject* obj = SceneObject::Create("One shot audio");
  obj->GetTransform().SetPosition(position);
  auto* source = obj->AddComponent<AudioSource>();
  source->clip = std::move(clip);
  source->spatialBlend = 1.0f;
  source->SetVolume(volume);
  // Lets Update destroy the object once IsPlaying turns false. With a null clip Play starts
  // nothing, so the first Update removes it.
  source->m_destroyWhenDone = true;
  source->Play();
  return source;
}

const std::vector<AudioSource*>& AudioSource::All() { return A().sources; }

void AudioSource::Awake() {}

void AudioSource::OnEnable() {
  HookOutput();
  auto& all = A().sources;
  // A source listed twice would be mixed twice.
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
  // The IsPlaying test spares a clip that is already running, since Play would send it back to the
  // start.
  if (playOnAwake && clip && !IsPlaying()) Play();
}

void AudioSource::OnDisable() {
  auto& all = A().sources;
  std::erase(all, this);
  // Clears position, delay and one-shots, so enabling the source again starts afresh.
  Stop();
}

void AudioSource::Update() {
  // QueueToDevice is fed from the same clock; with different ones the mix would skip or repeat
  // parts of the clip. The engine:: is needed because the member Time() hides the class.
  Advance(engine::Time::UnscaledDeltaTime());
  if (m_destroyWhenDone && !IsPlaying()) {
    // Cleared first so that Destroy is requested once, even if Update runs again.
    m_destroyWhenDone = false;
    Destroy(&Object());
  }
}

float AudioListener::Volume() { return A().listenerVolume; }
void AudioListener::SetVolume(float volume) { A().listenerVolume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::Pause() { return A().listenerPaused; }
void AudioListener::SetPause(bool paused) { A().listenerPaused = paused; }

void AudioListener::GetOutputData(std::span<float> samples, int channel) {
  std::fill(samples.begin(), samples.end(), 0.0f);
  // A separate buffer is needed because a source's GetOutputData clears the span it is given.
  std::vector<float> one(samples.size());
  for (AudioSource* s : A().sources) {
    s->GetOutputData(one, channel);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] += one[i];
  }
  for (float& v : samples) v = std::clamp(v, -1.0f, 1.0f);
}

void AudioListener::MixOutput(std::span<float> interleaved, int channels, int sampleRate) {
  std::fill(interleaved.begin(), interleaved.end(), 0.0f);
  for (AudioSource* s : A().sources) s->MixOutput(interleaved, channels, sampleRate);
  // Clamped after the whole sum, so opposite signals cancel first: 0.8, 0.6 and -0.5 give 0.9, not
  // 0.5.
  for (float& v : interleaved) v = std::clamp(v, -1.0f, 1.0f);
}

void AudioListener::QueueToDevice(double seconds) {
  if (!Engine::Exists() || seconds <= 0) return;
  AudioDevice& device = Engine::Current().GetPlatform().GetAudioDevice();
  const int channels = std::max(1, device.Channels());
  const int rate = std::max(1, device.SampleRate());
  A().pendingFrames += seconds * rate;
  const auto frames = static_cast<size_t>(A().pendingFrames);
  // Carries the fraction over: 0.0167 s at 44100 Hz owes 736.47 frames, so 736 are queued and 0.47
  // wait. Dropping it would leave the device short over time.
  A().pendingFrames -= static_cast<double>(frames);
  if (frames == 0) return;
  // The buffer is kept between calls to reuse its memory; MixOutput clears what the last call left
  // in it.
  A().mix.resize(frames * static_cast<size_t>(channels));
  MixOutput(A().mix, channels, rate);
  device.Queue(A().mix);
}

}  // namespace engine
