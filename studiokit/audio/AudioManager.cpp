/*
 * Plays looping music, one-shot effects and dialogue, and sets mixer volumes, through one
 * registered component. Awake claims the slot, Start looks up the mixer groups and builds the
 * channels, and only after that does Update run the fades. PlayMusic ends in a channel's Play,
 * which puts the wanted source last; the channel's Update turns that order into volumes frame by
 * frame. One-shots are made by CreateSoundObject under the effects root, where StopSFXs,
 * CreateSFXOnce and the anti-flood check find them again.
 */
#include "studiokit/audio/AudioManager.h"

#include <algorithm>

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/media/drawing/Camera.h"

namespace Tessant::StudioKit {

namespace {

// The signal sits beside the instance and not in the component, so listeners can connect before a
// manager exists and stay connected when one is replaced.
struct ManagerSlot {
  engine::Ref<AudioManager> instance;
  engine::Signal<> onReady;
};
ManagerSlot& Slot() { return engine::EngineState<ManagerSlot>(); }

// Start builds one channel for each type listed here. A type left out would have no entry in the
// map, and PlayMusic would ignore it.
constexpr MusicChannelTypeEnum kChannels[] = {MusicChannelTypeEnum::Music, MusicChannelTypeEnum::SFX1,
                                              MusicChannelTypeEnum::SFX2, MusicChannelTypeEnum::SFX3,
                                              MusicChannelTypeEnum::Ambient};

}  // namespace

// ---- channels

void MusicChannelData::Play(std::shared_ptr<engine::AudioClip> clip, float startVolume) {
  // Playing revives a channel that was stopping: from the next Update on, only the replaced
  // sources fade.
  isStopping = false;
  // Empty references go first, because the search below dereferences the entries.
  std::erase_if(sources, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
  auto found = std::find_if(sources.begin(), sources.end(),
                            [&](const engine::Ref<engine::AudioSource>& s) { return s->clip == clip; });
  // A new source goes to the back, which makes it the newest, and the former newest starts to fade
  // in the next Update. The start volume matters only here; a source the channel already holds
  // keeps its present volume.
  if (found == sources.end()) {
    engine::SceneObject* object = engine::SceneObject::Create(clip->name, sourcesRoot.Get());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->bypassEffects = true;
    source->bypassListenerEffects = true;
    source->bypassReverbZones = true;
    source->playOnAwake = false;
    source->clip = clip;
    source->SetVolume(startVolume);
    source->loop = true;
    source->outputAudioMixerGroup = mixerGroup;
    source->Play();
    sources.emplace_back(source);
    return;
  }
  // The clip is already the newest, so it plays on without a restart.
  if (found == sources.end() - 1) return;
  // A piece that is still fading out is brought back where it is. With sources A, B, C, a call for
  // A gives C, B, A: A eases to the target from its present volume while C and B fade.
  std::iter_swap(found, sources.end() - 1);
}

void MusicChannelData::Update(const AudioTable& table, float unscaledDeltaTime, float deltaTime) {
  std::erase_if(sources, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
  const float fadeTime = isStopping ? table.musicStopTime : table.musicCrossFadeTime;
  // While stopping every source fades, otherwise the newest is spared. The empty case is tested
  // apart because size() - 1 on an unsigned 0 would wrap to a huge count.
  const size_t fading = isStopping ? sources.size() : (sources.empty() ? 0 : sources.size() - 1);
  for (size_t i = 0; i < fading; ++i) {
    engine::AudioSource* source = sources[i].Get();
    // The step is linear and measured against full volume: with a fade time of 2 s, a frame of 0.1
    // s takes off 0.05, so a source at 1 needs 2 s and one at 0.5 needs 1 s.
    source->SetVolume(source->Volume() - unscaledDeltaTime / fadeTime);
    if (source->Volume() <= 0.0f) {
      engine::Destroy(&source->Object());
      sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
      // The erase shifts the later entries and makes the fading count stale, so the loop must end.
      // Sources behind this one miss a single fade step and go on in the next frame.
      break;
    }
  }
  if (IsPlaying()) {
    engine::AudioSource* newest = sources.back().Get();
    // Each frame covers a share of the distance that is left. With a cross-fade time of 2 s and
    // frames of 0.5 s, t is 0.25, and a source rising from 0 to 1 goes to 0.25, then 0.4375. The
    // clamp keeps a long frame from overshooting the target.
    const float t = engine::Mathf::Clamp01(deltaTime / table.musicCrossFadeTime);
    newest->SetVolume(engine::Mathf::LerpUnclamped(newest->Volume(), targetVolume, t));
  }
}

// ---- set-up

AudioManager* AudioManager::Instance() { return Slot().instance.Get(); }

// False between Awake and the end of Start, when Instance already returns the manager but no
// channels exist.
bool AudioManager::IsReady() { return Instance() && Instance()->isReady; }

engine::Signal<>& AudioManager::OnReady() { return Slot().onReady; }

void AudioManager::Awake() {
  ManagerSlot& slot = Slot();
  // A later manager removes its whole object and leaves the slot alone. OnDestroy compares itself
  // with the slot, so the duplicate's end does not unregister the first one.
  if (slot.instance && slot.instance.Get() != this) {
    engine::DestroyImmediate(&Object());
    return;
  }
  engine::DontDestroyOnLoad(&Object());
  slot.instance = engine::Ref<AudioManager>(this);
}

void AudioManager::OnDestroy() {
  if (Slot().instance.Get() == this) Slot().instance.Reset();
}

// Both early returns leave isReady false and the channel map unfilled, so Update does nothing and
// PlayMusic finds no channel.
void AudioManager::Start() {
  if (!mainMixer || !audioTable) {
    engine::Log::Error("AudioManager: the mixer or the audio table is missing; sound is off");
    return;
  }
  // Takes the first group the mixer returns for the name; null stands for no match and is tested
  // for all four groups below.
  auto group = [&](const char* name) -> std::shared_ptr<engine::AudioMixerGroup> {
    const auto found = mainMixer->FindMatchingGroups(name);
    return found.empty() ? nullptr : mainMixer->Share(found.front());
  };
  musicAudioGroup = group(MUSIC_AUDIO_GROUP);
  ambientAudioGroup = group(AMBIENT_AUDIO_GROUP);
  sfxAudioGroup = group(SFX_AUDIO_GROUP);
  dialogueAudioGroup = group(DIALOGUE_AUDIO_GROUP);
  if (!musicAudioGroup || !ambientAudioGroup || !sfxAudioGroup || !dialogueAudioGroup) {
    engine::Log::Error("AudioManager: the mixer lacks one of the groups Music, Ambient, SFX and Dialogue");
    return;
  }
  for (MusicChannelTypeEnum type : kChannels) {
    MusicChannelData channel;
    channel.type = type;
    channel.sourcesRoot = musicRoot;
    // Needs the group members set above, so the channels are built after the lookup. The channel
    // hands this group to each source it creates.
    channel.mixerGroup = GetAudioMixerGroup(type);
    musicChannels[type] = std::move(channel);
  }
  fadeSounds.clear();
  // The flag is set before the signal is raised, so a handler that asks IsReady gets true and can
  // start music at once.
  isReady = true;
  OnReady()();
}

void AudioManager::Update() {
  if (!isReady) return;
  for (auto& [type, channel] : musicChannels)
    channel.Update(*audioTable, engine::Time::UnscaledDeltaTime(), engine::Time::DeltaTime());
  if (fadeSounds.empty()) return;
  // Destroyed and silent sounds leave the list before the loop below dereferences the rest. A
  // sound that reaches 0 in that loop is dropped in the next frame; its object goes by the timed
  // destroy set in StopSFX.
  std::erase_if(fadeSounds, [](const auto& entry) { return !entry.first || entry.first->Volume() <= 0.0f; });
  for (auto& [source, fadeTime] : fadeSounds) source->SetVolume(source->Volume() - engine::Time::DeltaTime() / fadeTime);
}

// ---- music channels

AudioData::AudioType AudioManager::GetAudioTypeFromChannel(MusicChannelTypeEnum channel) {
  switch (channel) {
    case MusicChannelTypeEnum::Music: return AudioData::AudioType::BGM;
    case MusicChannelTypeEnum::Ambient: return AudioData::AudioType::AMB;
    // The three SFX channels share the effects type, as they share the effects mixer group in
    // GetAudioMixerGroup.
    default: return AudioData::AudioType::SFX;
  }
}

// Without a table, or a clip for the id, the call changes nothing and the channel keeps playing
// what it has.
void AudioManager::PlayMusic(MusicChannelTypeEnum channel, AudioClipId audioClip, float volume) {
  if (!audioTable) return;
  if (auto clip = audioTable->GetAudioClip(audioClip, GetAudioTypeFromChannel(channel)))
    PlayMusic(channel, std::move(clip), volume);
}

void AudioManager::PlayMusic(MusicChannelTypeEnum channel, std::shared_ptr<engine::AudioClip> clip, float volume) {
  auto found = musicChannels.find(channel);
  if (found == musicChannels.end() || !clip) return;
  // Start and target volume are equal here, so a clip new to the channel is at its level at once
  // while the old one fades. A clip the channel already holds eases from its present volume to the
  // new target.
  found->second.targetVolume = volume;
  found->second.Play(std::move(clip), volume);
}

void AudioManager::PlayMusic(MusicChannelTypeEnum channel, std::shared_ptr<engine::AudioClip> clip) {
  auto found = musicChannels.find(channel);
  if (found == musicChannels.end() || !clip) return;
  // The target volume stays as it was: 1, unless an earlier call changed it.
  found->second.Play(std::move(clip), 0.0f);
}

// Stopping only sets a flag on the channels; the fade and the removal of the sources follow in
// Update.
void AudioManager::StopMusic() {
  for (auto& [type, channel] : musicChannels) channel.Stop();
}

void AudioManager::StopMusic(MusicChannelTypeEnum channel) {
  if (auto found = musicChannels.find(channel); found != musicChannels.end()) found->second.Stop();
}

// Only the target changes. Update moves the newest source towards it, but not while the channel is
// stopping.
void AudioManager::SetMusicChannelVolume(MusicChannelTypeEnum channel, float volume) {
  if (auto found = musicChannels.find(channel); found != musicChannels.end()) found->second.targetVolume = volume;
}

// Gives the target, not the volume heard at this moment, and 0 for a channel that has not been
// built.
float AudioManager::GetMusicChannelVolume(MusicChannelTypeEnum channel) const {
  const MusicChannelData* data = Channel(channel);
  return data ? data->targetVolume : 0.0f;
}

bool AudioManager::IsPlayingMusic() const {
  return std::any_of(musicChannels.begin(), musicChannels.end(), [](const auto& c) { return c.second.IsPlaying(); });
}

bool AudioManager::IsPlayingMusic(MusicChannelTypeEnum channel) const {
  const MusicChannelData* data = Channel(channel);
  return data && data->IsPlaying();
}

// IsPlaying turns false as soon as Stop is called, so the wait can end while the last sources are
// still fading out. IsStopped on a channel tells when none is left.
engine::Routine AudioManager::WaitUntilMusicStops() {
  while (IsPlayingMusic()) co_yield nullptr;
}

std::shared_ptr<engine::AudioMixerGroup> AudioManager::GetAudioMixerGroup(MusicChannelTypeEnum t) const {
  switch (t) {
    case MusicChannelTypeEnum::Music: return musicAudioGroup;
    case MusicChannelTypeEnum::Ambient: return ambientAudioGroup;
    default: return sfxAudioGroup;
  }
}

const MusicChannelData* AudioManager::Channel(MusicChannelTypeEnum channel) const {
  auto found = musicChannels.find(channel);
  return found == musicChannels.end() ? nullptr : &found->second;
}

std::shared_ptr<engine::AudioClip> AudioManager::GetAudioClip(AudioClipId audioClip) const {
  return audioTable ? audioTable->GetAudioClip(audioClip) : nullptr;
}

// ---- one-shots

engine::Vector3 AudioManager::CameraPositionOrOrigin() {
  engine::Camera* camera = engine::Camera::Main();
  return camera ? camera->GetTransform().Position() : engine::Vector3{};
}

// The clip must not be null: its name is read at once, and the callers check it first.
// CreateSFXOnce relies on the object name built here, SFX_ plus the clip's name.
engine::SceneObject* AudioManager::CreateSoundObject(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                                     float volume, float pitch, float delay, bool loop,
                                                     float spatialBlend, float minDistance, float maxDistance,
                                                     std::shared_ptr<engine::AudioMixerGroup> group) {
  engine::SceneObject* object = engine::SceneObject::Create("SFX_" + clip->name);
  object->GetTransform().SetPosition(position);
  object->GetTransform().SetParent(sfxRoot.Get(), true);
  auto* source = object->AddComponent<engine::AudioSource>();
  source->clip = std::move(clip);
  source->SetVolume(volume);
  source->SetPitch(pitch);
  source->playOnAwake = true;
  source->minDistance = minDistance;
  source->maxDistance = maxDistance;
  source->loop = loop;
  source->spatialBlend = spatialBlend;
  source->outputAudioMixerGroup = std::move(group);
  if (delay > 0.0f)
    source->PlayDelayed(delay);
  else
    source->Play();
  return object;
}

engine::SceneObject* AudioManager::PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                                     float volume, float pitch, float delay, bool loop,
                                                     float spatialBlend, float minDistance, float maxDistance) {
  if (!clip) return nullptr;
  // Read before the clip is moved into the sound object, which leaves this pointer empty.
  const float length = clip->Length();
  engine::SceneObject* object = CreateSoundObject(std::move(clip), position, volume, pitch, delay, loop, spatialBlend,
                                                  minDistance, maxDistance, sfxAudioGroup);
  // A 2 s clip with a delay of 0.5 s is destroyed after 2.9 s, so the extra fifth leaves a margin
  // after its end. A looping sound gets no timer and stays until StopSFXs, StopSFX or other code
  // removes it.
  if (!loop) engine::Destroy(object, length * 1.2f + delay);
  return object;
}

engine::SceneObject* AudioManager::PlayAndDestroySFX(AudioClipId audioClip, engine::Vector3 position, float volume,
                                                     float pitch, float delay, bool loop, float spatialBlend,
                                                     float minDistance, float maxDistance) {
  auto clip = GetAudioClip(audioClip);
  return clip ? PlayAndDestroySFX(clip, position, volume, pitch, delay, loop, spatialBlend, minDistance, maxDistance)
              : nullptr;
}

// The short forms only fill in defaults and end in the full forms above, so timing and clean-up
// are decided there.
engine::SceneObject* AudioManager::PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip) {
  return PlayAndDestroySFX(std::move(clip), CameraPositionOrOrigin(), 1.0f, 1.0f, 0.0f, false, 0.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::PlayAndDestroySFX(AudioClipId audioClip) {
  return PlayAndDestroySFX(audioClip, CameraPositionOrOrigin(), 1.0f, 1.0f, 0.0f, false, 0.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::PlayAndDestroySFX(AudioClipId audioClip, bool loop) {
  return PlayAndDestroySFX(audioClip, CameraPositionOrOrigin(), 1.0f, 1.0f, 0.0f, loop, 0.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip, float volume) {
  return PlayAndDestroySFX(std::move(clip), CameraPositionOrOrigin(), volume, 1.0f, 0.0f, false, 0.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::PlayAndDestroySFX(AudioClipId audioClip, float volume) {
  return PlayAndDestroySFX(audioClip, CameraPositionOrOrigin(), volume, 1.0f, 0.0f, false, 0.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::PlayAndDestroySFX(AudioClipId audioClip, float volume, float pitch) {
  return PlayAndDestroySFX(audioClip, CameraPositionOrOrigin(), volume, pitch, 0.0f, false, 0.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position) {
  return PlayAndDestroySFX(std::move(clip), position, 1.0f, 1.0f, 0.0f, false, 0.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::PlayAndDestroySFX(AudioClipId audioClip, engine::Vector3 position) {
  return PlayAndDestroySFX(audioClip, position, 1.0f, 1.0f, 0.0f, false, 0.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                                     float volume) {
  return PlayAndDestroySFX(std::move(clip), position, volume, 1.0f, 0.0f, false, 0.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::PlayAndDestroySFX(AudioClipId audioClip, engine::Vector3 position, float volume) {
  return PlayAndDestroySFX(audioClip, position, volume, 1.0f, 0.0f, false, 0.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::PlayAndDestroySFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                                     float volume, float pitch) {
  return PlayAndDestroySFX(std::move(clip), position, volume, pitch, 0.0f, false, 0.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::PlayAndDestroySFX(AudioClipId audioClip, engine::Vector3 position, float volume,
                                                     float pitch) {
  return PlayAndDestroySFX(audioClip, position, volume, pitch, 0.0f, false, 0.0f, 1.0f, 30.0f);
}

// Builds the same object as PlayAndDestroySFX but sets no timer, so the object remains after its
// clip has ended and the caller has to see to its removal.
engine::SceneObject* AudioManager::CreateSFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                             float volume, float pitch, float delay, bool loop, float spatialBlend,
                                             float minDistance, float maxDistance) {
  if (!clip) return nullptr;
  return CreateSoundObject(std::move(clip), position, volume, pitch, delay, loop, spatialBlend, minDistance,
                           maxDistance, sfxAudioGroup);
}
engine::SceneObject* AudioManager::CreateSFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position) {
  return CreateSFX(std::move(clip), position, 1.0f, 1.0f, 0.0f, false, 1.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::CreateSFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                             float volume) {
  return CreateSFX(std::move(clip), position, volume, 1.0f, 0.0f, false, 1.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::CreateSFX(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                             float volume, float pitch) {
  return CreateSFX(std::move(clip), position, volume, pitch, 0.0f, false, 1.0f, 1.0f, 30.0f);
}
engine::SceneObject* AudioManager::CreateSFX(std::shared_ptr<engine::AudioClip> clip, float volume) {
  engine::Camera* camera = engine::Camera::Main();
  // Without a camera nothing is created, whereas the short PlayAndDestroySFX forms fall back to
  // the origin.
  if (!camera) return nullptr;
  return CreateSFX(std::move(clip), camera->GetTransform().Position(), volume);
}
engine::SceneObject* AudioManager::CreateSFX(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                                             float volume) {
  // Only the first clip of the list is used.
  return clips.empty() ? nullptr : CreateSFX(clips.front(), volume);
}
engine::SceneObject* AudioManager::CreateSFXOnce(std::shared_ptr<engine::AudioClip> clip, float volume) {
  if (!clip) return nullptr;
  // The match is by name, so a sound of the same clip from PlayAndDestroySFX blocks as well, and a
  // finished one from CreateSFX goes on blocking until its object is destroyed.
  if (engine::Transform* root = sfxRoot.Get())
    for (engine::Transform* child : root->Children())
      if (child->Object().Name() == "SFX_" + clip->name) return nullptr;
  return CreateSFX(std::move(clip), volume);
}

engine::SceneObject* AudioManager::PlayDialogue(std::shared_ptr<engine::AudioClip> clip, float delay) {
  if (!clip) return nullptr;
  const float length = clip->Length();
  // Dialogue goes to its own mixer group but sits under the effects root like the other sounds, so
  // StopSFXs silences it too.
  engine::SceneObject* object = CreateSoundObject(std::move(clip), CameraPositionOrOrigin(), 1.0f, 1.0f, delay, false,
                                                  0.0f, 1.0f, 30.0f, dialogueAudioGroup);
  engine::Destroy(object, length * 1.2f + delay);
  return object;
}

engine::SceneObject* AudioManager::PlayAndDestroySFXAntiFlood(std::shared_ptr<engine::AudioClip> clip,
                                                              engine::Vector3 position, float volume,
                                                              const std::string& floodName, float floodTime) {
  if (!clip) return nullptr;
  // A copy, because the clip is moved away before the name is needed again for the renaming.
  const std::string name = floodName.empty() ? clip->name : floodName;
  // With a flood time of 0.3 s, a sound of this name that is 0.1 s into its clip blocks the new
  // one, while one at 0.4 s does not and the two may overlap. Unlike CreateSFXOnce, this search is
  // not limited to direct children.
  if (engine::Transform* root = sfxRoot.Get())
    for (engine::AudioSource* source : root->Object().GetComponentsInChildren<engine::AudioSource>())
      if (source->Object().Name() == name && source->Time() < floodTime) return nullptr;
  engine::SceneObject* object = PlayAndDestroySFX(std::move(clip), position, volume, 1.0f, 0.0f, false, 0.0f, 1.0f, 30.0f);
  // The new name replaces SFX_ plus the clip's name, and the next call finds the sound by it. The
  // object is not null here, since the clip was checked above.
  object->SetName(name);
  return object;
}

engine::SceneObject* AudioManager::PlayAndDestroySFXAntiFlood(std::shared_ptr<engine::AudioClip> clip,
                                                              const std::string& floodName, float floodTime) {
  return PlayAndDestroySFXAntiFlood(std::move(clip), CameraPositionOrOrigin(), 1.0f, floodName, floodTime);
}

engine::SceneObject* AudioManager::PlayAndDestroySFXAntiFlood(AudioClipId audioClip, const std::string& floodName,
                                                              float floodTime) {
  auto clip = GetAudioClip(audioClip);
  return clip ? PlayAndDestroySFXAntiFlood(clip, floodName, floodTime) : nullptr;
}

void AudioManager::StopSFXs() {
  engine::Transform* root = sfxRoot.Get();
  if (!root) return;
  for (engine::Transform* child : root->Children()) {
    engine::AudioSource* source = child->Object().GetComponent<engine::AudioSource>();
    if (!source) continue;
    source->Stop();
    // Looping sounds have no timed destroy of their own, so they get one here. Others are only
    // stopped: those from PlayAndDestroySFX go when their timer runs out, those from CreateSFX
    // stay.
    if (source->loop) engine::Destroy(&child->Object(), 0.2f);
  }
}

void AudioManager::StopSFX(engine::SceneObject* go, float fadeTime) {
  if (!go) return;
  engine::AudioSource* source = go->GetComponent<engine::AudioSource>();
  if (!source) return;
  // One source may have only one entry in the list; a second would take off volume twice per frame
  // and end the fade too soon.
  const bool fading = std::any_of(fadeSounds.begin(), fadeSounds.end(),
                                  [&](const auto& entry) { return entry.first.Get() == source; });
  if (fading) {
    engine::Log::Error("AudioManager: the sound " + go->Name() + " is already fading out");
    return;
  }
  // A sound at volume 1 reaches silence at about the time its object is destroyed. A quieter one
  // is silent earlier: at 0.5 with a fade of 2 s, after about 1 s, and the object still waits for
  // the full 2 s.
  fadeSounds.emplace_back(engine::Ref<engine::AudioSource>(source), fadeTime);
  engine::Destroy(go, fadeTime);
}

void AudioManager::PlayAudioFromComponentSource(engine::Component* component, std::shared_ptr<engine::AudioClip> clip) {
  if (!isReady || !component) return;
  engine::AudioSource* source = component->GetComponent<engine::AudioSource>();
  if (!source) {
    engine::Log::Error("Cannot play AudioClip because component " + component->Object().Name() +
                       " doesn't have an AudioSource attached to it");
    return;
  }
  // Whatever the source was playing is cut off first, so repeated calls do not pile up. The sound
  // uses the component's own source and its settings, not an object under the effects root.
  source->Stop();
  source->PlayOneShot(std::move(clip));
}

// ---- mixer volumes

void AudioManager::SetVolume(float volume, const std::string& mixerParamName, float minVolumeDb, float maxVolumeDb) {
  // With limits of -40 and 0 dB, a volume of 0.5 gives -20 dB and 1.5 is clamped to 0 dB. The
  // scale does not run down to silence: 0.01 gives -39.6 dB, and only 0 or less drops to -80 dB.
  const float db = volume <= 0.0f ? ZERO_VOLUME_DB
                                  : engine::Mathf::LerpUnclamped(minVolumeDb, maxVolumeDb, engine::Mathf::Clamp01(volume));
  if (mainMixer) mainMixer->SetFloat(mixerParamName, db);
}

void AudioManager::SetMasterVolume(float volume) { SetVolume(volume, MASTER_VOLUME_KEY, MIN_VOLUME_DB, MAX_VOLUME_DB); }
void AudioManager::SetMusicVolume(float volume) { SetVolume(volume, MUSIC_VOLUME_KEY, MIN_VOLUME_DB, MAX_VOLUME_DB); }
void AudioManager::SetSFXVolume(float volume) { SetVolume(volume, SFX_VOLUME_KEY, MIN_VOLUME_DB, MAX_VOLUME_DB); }
void AudioManager::SetDialogueVolume(float volume) {
  SetVolume(volume, DIALOGUE_VOLUME_KEY, MIN_VOLUME_DB, MAX_VOLUME_DB);
}
// The change handlers ignore the previous value and apply the new one through the matching setter.
void AudioManager::OnGlobalVolumeChanged(float, float newValue) { SetMasterVolume(newValue); }
void AudioManager::OnMusicVolumeChanged(float, float newValue) { SetMusicVolume(newValue); }
void AudioManager::OnSFXVolumeChanged(float, float newValue) { SetSFXVolume(newValue); }
void AudioManager::OnDialogueVolumeChanged(float, float newValue) { SetDialogueVolume(newValue); }

}  // namespace Tessant::StudioKit
