#pragma once
// The one sound manager of a studio module: looping music and ambience on channels that cross-fade when
// the piece changes, one-shot effects and dialogue on temporary sound objects destroyed when they end, and
// the mixer's volumes in decibels. It is placed in the module's first scene and survives scene loads; a
// second one arriving later destroys its own object.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "studiokit/audio/AudioTable.h"

namespace Tessant::StudioKit {

enum class MusicChannelTypeEnum { Music = 0, SFX1 = 1, SFX2 = 2, SFX3 = 3, Ambient = 4 };

// One looping channel: its sources, the last one the newest (the one to be heard).
class MusicChannelData {
 public:
  MusicChannelTypeEnum type = MusicChannelTypeEnum::Music;
  engine::Ref<engine::Transform> sourcesRoot;
  std::vector<engine::Ref<engine::AudioSource>> sources;
  bool isStopping = false;
  std::shared_ptr<engine::AudioMixerGroup> mixerGroup;
  float targetVolume = 1.0f;

  MusicChannelTypeEnum Type() const { return type; }
  // Not stopping and holding a source.
  bool IsPlaying() const { return !isStopping && !sources.empty(); }
  // Silent: no source left.
  bool IsStopped() const { return sources.empty(); }
  // Plays the clip, starting a new source at `startVolume` when the channel has none for it.
  void Play(std::shared_ptr<engine::AudioClip> clip, float startVolume);
  void Stop() { isStopping = true; }
  // One frame: replaced (or, when stopping, all) sources fade by real time and at most one finished one
  // goes; the newest eases to the target volume by game time.
  void Update(const AudioTable& table, float unscaledDeltaTime, float deltaTime);
};

class AudioManager : public engine::Component {
 public:
  static constexpr const char* MUSIC_AUDIO_GROUP = "Music";
  static constexpr const char* AMBIENT_AUDIO_GROUP = "Ambient";
  static constexpr const char* SFX_AUDIO_GROUP = "SFX";
  static constexpr const char* DIALOGUE_AUDIO_GROUP = "Dialogue";
  static constexpr const char* MASTER_VOLUME_KEY = "MasterVolume";
  static constexpr const char* MUSIC_VOLUME_KEY = "MusicVolume";
  static constexpr const char* AMBIENT_VOLUME_KEY = "AmbientVolume";
  static constexpr const char* SFX_VOLUME_KEY = "SFXVolume";
  static constexpr const char* DIALOGUE_VOLUME_KEY = "DialogueVolume";
  static constexpr float ZERO_VOLUME_DB = -80.0f;
  static constexpr float MIN_VOLUME_DB = -40.0f;
  static constexpr float MAX_VOLUME_DB = 0.0f;

  // Scene settings.
  std::shared_ptr<engine::AudioMixer> mainMixer;
  std::shared_ptr<AudioTable> audioTable;
  engine::Ref<engine::Transform> musicRoot;
  engine::Ref<engine::Transform> sfxRoot;

  static AudioManager* Instance();
  // A manager exists and has finished its set-up.
  static bool IsReady();
  // Raised when a manager has finished its set-up.
  static engine::Signal<>& OnReady();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- music channels
  void PlayMusic(MusicChannelTypeEnum channel, AudioClipId audioClip, float volume);
  void PlayMusic(MusicChannelTypeEnum channel, std::shared_ptr<engine::AudioClip> clip, float volume);
  // Starts at 0 and eases to the channel's target volume.
  void PlayMusic(MusicChannelTypeEnum channel, std::shared_ptr<engine::AudioClip> clip);
  void StopMusic();
  void StopMusic(MusicChannelTypeEnum channel);
  void SetMusicChannelVolume(MusicChannelTypeEnum channel, float volume);
  float GetMusicChannelVolume(MusicChannelTypeEnum channel) const;
  bool IsPlayingMusic() const;
  bool IsPlayingMusic(MusicChannelTypeEnum channel) const;
  // Ends in the first frame in which no channel plays.
  engine::Routine WaitUntilMusicStops();
  std::shared_ptr<engine::AudioMixerGroup> GetAudioMixerGroup(MusicChannelTypeEnum t) const;
  const MusicChannelData* Channel(MusicChannelTypeEnum channel) const;

  std::shared_ptr<engine::AudioClip> GetAudioClip(AudioClipId audioClip) const;

  // ---- one-shots destroyed after (clip length x 1.2 + delay) unless they loop; null for an id without a
  // clip. Defaults: at the main camera (or the origin), volume 1, pitch 1, no delay, no loop, 2D, 1 to 30.
  engine::SceneObject* PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip);
  engine::SceneObject* PlayAndDestroySFX(AudioClipId audioClip);
  engine::SceneObject* PlayAndDestroySFX(AudioClipId audioClip, bool loop);
  engine::SceneObject* PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip, float volume);
  engine::SceneObject* PlayAndDestroySFX(AudioClipId audioClip, float volume);
  engine::SceneObject* PlayAndDestroySFX(AudioClipId audioClip, float volume, float pitch);
  engine::SceneObject* PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position);
  engine::SceneObject* PlayAndDestroySFX(AudioClipId audioClip, engine::Vector3 position);
  engine::SceneObject* PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float volume);
  engine::SceneObject* PlayAndDestroySFX(AudioClipId audioClip, engine::Vector3 position, float volume);
  engine::SceneObject* PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float volume,
                                         float pitch);
  engine::SceneObject* PlayAndDestroySFX(AudioClipId audioClip, engine::Vector3 position, float volume, float pitch);
  engine::SceneObject* PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float volume,
                                         float pitch, float delay, bool loop, float spatialBlend, float minDistance,
                                         float maxDistance);
  engine::SceneObject* PlayAndDestroySFX(AudioClipId audioClip, engine::Vector3 position, float volume, float pitch,
                                         float delay, bool loop, float spatialBlend, float minDistance,
                                         float maxDistance);

  // ---- one-shots that stay (3D by default)
  engine::SceneObject* CreateSFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position);
  engine::SceneObject* CreateSFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float volume);
  engine::SceneObject* CreateSFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float volume,
                                 float pitch);
  engine::SceneObject* CreateSFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float volume,
                                 float pitch, float delay, bool loop, float spatialBlend, float minDistance,
                                 float maxDistance);
  // At the main camera; null without one.
  engine::SceneObject* CreateSFX(std::shared_ptr<engine::AudioClip> clip, float volume);
  engine::SceneObject* CreateSFX(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, float volume);
  // Null also when such a sound already sits directly under the effects root.
  engine::SceneObject* CreateSFXOnce(std::shared_ptr<engine::AudioClip> clip, float volume);

  engine::SceneObject* PlayDialogue(std::shared_ptr<engine::AudioClip> clip, float delay);
  // Plays nothing while a sound of the flood name under the effects root is less than floodTime into its
  // clip; the new sound takes the flood name (the clip's name when none is given).
  engine::SceneObject* PlayAndDestroySFXAntiFlood(std::shared_ptr<engine::AudioClip> clip, const std::string& floodName,
                                                  float floodTime);
  engine::SceneObject* PlayAndDestroySFXAntiFlood(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                                  float volume, const std::string& floodName, float floodTime);
  engine::SceneObject* PlayAndDestroySFXAntiFlood(AudioClipId audioClip, const std::string& floodName,
                                                  float floodTime);
  void StopSFXs();
  void StopSFX(engine::SceneObject* go, float fadeTime);
  void PlayAudioFromComponentSource(engine::Component* component, std::shared_ptr<engine::AudioClip> clip);

  // ---- mixer volumes: -80 dB for 0 or less, else lerp(min, max, volume clamped to 0..1)
  void SetVolume(float volume, const std::string& mixerParamName, float minVolumeDb, float maxVolumeDb);
  void SetMasterVolume(float volume);
  void SetMusicVolume(float volume);
  void SetSFXVolume(float volume);
  void SetDialogueVolume(float volume);
  void OnGlobalVolumeChanged(float previousValue, float newValue);
  void OnMusicVolumeChanged(float previousValue, float newValue);
  void OnSFXVolumeChanged(float previousValue, float newValue);
  void OnDialogueVolumeChanged(float previousValue, float newValue);

 private:
  engine::SceneObject* CreateSoundObject(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                         float volume, float pitch, float delay, bool loop, float spatialBlend,
                                         float minDistance, float maxDistance,
                                         std::shared_ptr<engine::AudioMixerGroup> group);
  static engine::Vector3 CameraPositionOrOrigin();
  static AudioData::AudioType GetAudioTypeFromChannel(MusicChannelTypeEnum channel);

  bool isReady = false;
  std::map<MusicChannelTypeEnum, MusicChannelData> musicChannels;
  std::vector<std::pair<engine::Ref<engine::AudioSource>, float>> fadeSounds;
  std::shared_ptr<engine::AudioMixerGroup> musicAudioGroup, ambientAudioGroup, sfxAudioGroup, dialogueAudioGroup;
};

}  // namespace Tessant::StudioKit
