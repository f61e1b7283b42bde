#pragma once
// Story sounds: the music player that fades between pieces (a piece already playing is not restarted),
// and the persistent one-shot player whose sounds outlive the page that started them (button clicks that
// lead to another page).

#include <optional>

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "storyplayer/model/StoryResources.h"

namespace engine {
class AudioSource;
}

namespace vta {

class StoryAudioResourcePlayer : public engine::Component {
 public:
  static constexpr float FadeSeconds = 0.3f;

  // Found or added on creation.
  engine::AudioSource* Source = nullptr;
  bool Loop = false;

  void Awake() override;

  // Fades the current piece out and plays `resource`, unless its clip is the one playing.
  void FadeTo(const StoryAudioResource& resource);
  // A sound that must survive a page change goes to the persistent player instead.
  void PlayAudio(const StoryAudioResource& resource);
  void FadeOut();
  void Stop();

  const std::optional<StoryAudioResource>& Playing() const { return m_playing; }

 private:
  engine::Tween FadeVolume(float to);

  std::optional<StoryAudioResource> m_playing;
  engine::Tween m_fade;
};

class StoryPersistentAudioResourcePlayer : public engine::Component {
 public:
  engine::AudioSource* Source = nullptr;

  // The instance enabled last; null when none is enabled.
  static StoryPersistentAudioResourcePlayer* Current();
  // Plays the clip once at the resource's volume on the current instance (nothing without one).
  static void PlayOneshot(const StoryAudioResource& audioResource);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace vta
