/*
 * Plays story music with volume fades, and one-shot sounds on a separate persistent player. FadeTo
 * lowers the volume to zero, then stops the source and lets PlayAudio bring the next piece up from
 * silence. The persistent player is found through an engine-state slot that OnEnable fills and
 * OnDisable clears.
 */
#include "storyplayer/audio/StoryAudioResourcePlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/EngineState.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {
namespace {

struct PersistentPlayerSlot {
  engine::Ref<StoryPersistentAudioResourcePlayer> current;
};

engine::Ref<StoryPersistentAudioResourcePlayer>& CurrentPersistent() {
  return engine::EngineState<PersistentPlayerSlot>().current;
}

engine::AudioSource* EnsureSource(engine::SceneObject& object) {
  // Tested before the source is ensured, so one that was already there keeps its own playOnAwake
  // setting.
  const bool added = object.GetComponent<engine::AudioSource>() == nullptr;
  auto* source = SceneObjectExtensions::EnsureComponent<engine::AudioSource>(object);
  if (added) source->playOnAwake = false;
  return source;
}

}  // namespace

void StoryAudioResourcePlayer::Awake() { Source = EnsureSource(Object()); }

engine::Tween StoryAudioResourcePlayer::FadeVolume(float to) {
  // Ends the running fade first; two tweens would otherwise pull the same volume in different
  // directions.
  m_fade.Kill();
  engine::AudioSource* source = Source;
  m_fade = engine::Tween::To([source] { return source->Volume(); }, [source](float v) { source->SetVolume(v); }, to,
                             FadeSeconds)
               .SetLink(*this);
  return m_fade;
}

void StoryAudioResourcePlayer::FadeTo(const StoryAudioResource& resource) {
  if (m_playing && m_playing->Clip == resource.Clip) return;
  // The callback runs after the fade, when the player may be destroyed and the caller's resource
  // gone, hence the checked reference and the copy below.
  const engine::Ref<StoryAudioResourcePlayer> self(this);
  StoryAudioResource next = resource;
  FadeVolume(0).OnComplete([self, next] {
    if (auto* player = self.Get()) {
      player->Stop();
      player->PlayAudio(next);
    }
  });
}

void StoryAudioResourcePlayer::PlayAudio(const StoryAudioResource& resource) {
  // Returns before m_playing and this source are touched, since the sound belongs to the other
  // player.
  if (resource.PreventTransitionSoundCut) {
    StoryPersistentAudioResourcePlayer::PlayOneshot(resource);
    return;
  }
  m_playing = resource;
  Source->SetEnabled(true);
  Source->clip = resource.Clip;
  Source->SetVolume(0);
  Source->loop = Loop;
  Source->Play();
  FadeVolume(resource.Volume);
}

void StoryAudioResourcePlayer::FadeOut() { FadeVolume(0); }

void StoryAudioResourcePlayer::Stop() { Source->Stop(); }

StoryPersistentAudioResourcePlayer* StoryPersistentAudioResourcePlayer::Current() { return CurrentPersistent().Get(); }

void StoryPersistentAudioResourcePlayer::PlayOneshot(const StoryAudioResource& audioResource) {
  StoryPersistentAudioResourcePlayer* current = Current();
  if (!current) return;
  current->Source->SetVolume(audioResource.Volume);
  current->Source->PlayOneShot(audioResource.Clip);
}

void StoryPersistentAudioResourcePlayer::Awake() { Source = EnsureSource(Object()); }

void StoryPersistentAudioResourcePlayer::OnEnable() { CurrentPersistent() = engine::Ref<StoryPersistentAudioResourcePlayer>(this); }

void StoryPersistentAudioResourcePlayer::OnDisable() {
  // Clears the slot only if it still holds this instance: when B was enabled after A, disabling A
  // leaves B current.
  if (CurrentPersistent().Get() == this) CurrentPersistent() = {};
}

}  // namespace vta
