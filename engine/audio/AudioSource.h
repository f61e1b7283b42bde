#pragma once
// Audio sources and the listener. A playing source's position advances with the engine's unscaled clock
// (times its pitch), a clip that reaches its end stops unless it loops, and the listener can mix what is
// audible now into a sample buffer. At the end of every frame the sources' mix of that frame goes to the
// platform's audio device (engine/core/Platform.h): a sound card on a desktop, dropped when headless.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  bool ignoreListenerPause = false;
  bool ignoreListenerVolume = false;
  float spatialBlend = 0.0f;  // 0 = 2D, 1 = 3D
  float panStereo = 0.0f;
  // 3D roll-off range and effect routing, kept for the sources' set-up; the stand-in's mix applies
  // neither distance nor effects.
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  int priority = 128;
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  float Volume() const { return m_volume; }
  void SetVolume(float v);  // clamped to 0..1
  float Pitch() const { return m_pitch; }
  void SetPitch(float p);  // clamped to -3..3; below 0 plays backwards

  // Starts the clip from `Time()` (0 after Stop; a paused source resumes).
  void Play();
  void PlayDelayed(float delaySeconds);
  // Plays a clip over whatever else plays, at `volumeScale`; Stop ends it too.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  // True while the clip (or a one-shot) plays or waits for its delay; false when paused or stopped.
  bool IsPlaying() const;
  bool IsPaused() const { return m_paused; }

  // Position in the clip, in seconds and in sample frames.
  float Time() const;
  void SetTime(float seconds);
  int TimeSamples() const;
  void SetTimeSamples(int samples);

  // Volume after mute, the output group's gain and the listener volume.
  float EffectiveVolume() const;
  // The last `samples.size()` samples this source produced for `channel`, newest last (silence when
  // not playing).
  void GetOutputData(std::span<float> samples, int channel) const;
  // Adds this source's last `interleaved.size() / channels` frames, resampled to `sampleRate`, to an
  // interleaved buffer (a mono clip feeds every channel).
  void MixOutput(std::span<float> interleaved, int channels, int sampleRate) const;

  // Plays a clip at a point on a new object "One shot audio", destroyed when the clip ends.
  static AudioSource* PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1.0f);

  // Every enabled source in the loaded scenes.
  static const std::vector<AudioSource*>& All();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float scale = 1.0f;
    double position = 0;  // frames
  };
  void Advance(double seconds);
  float GroupPitch() const;

  float m_volume = 1.0f;
  float m_pitch = 1.0f;
  bool m_playing = false;
  bool m_paused = false;
  double m_position = 0;  // frames into the clip
  double m_delay = 0;     // seconds before the clip starts
  std::vector<OneShot> m_oneShots;
  bool m_destroyWhenDone = false;
};

// The ears of the scene: global volume and pause for every source.
class AudioListener : public Component {
 public:
  static float Volume();
  static void SetVolume(float volume);  // clamped to 0..1
  static bool Pause();
  static void SetPause(bool paused);
  // Mixes the sources audible now: the last `samples.size()` output samples of `channel`.
  static void GetOutputData(std::span<float> samples, int channel);
  // The mix of every audible source: the last `interleaved.size() / channels` frames at `sampleRate`,
  // clamped to -1..1.
  static void MixOutput(std::span<float> interleaved, int channels, int sampleRate);
  // Mixes the frames that `seconds` of clock account for and queues them to the platform's audio device.
  // The engine does this at the end of every frame once a source exists.
  static void QueueToDevice(double seconds);
};

// A low-pass filter on a source or the listener (data only, headless output is not filtered).
class AudioLowPassFilter : public Component {
 public:
  float cutoffFrequency = 5000.0f;
  float lowpassResonanceQ = 1.0f;
};

}  // namespace engine
