#pragma once
// The sleep lock: ends play when the parents' play-time limit has run out. It plays a snoring loop, mutes
// every other sound (global listener volume 0) and opens again only through the parent gate. A component
// singleton kept across scene loads, built from "Templates/SleepLock"; a passed gate destroys it, so the
// next Show builds a fresh one.
//
// Lifting the lock gives the sound back: the listener volume it found when it muted is restored (also when
// the lock object goes away some other way while it holds the sound muted).

#include "engine/core/Ref.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace engine {
class AudioSource;
class SceneObject;
}  // namespace engine

namespace vta {

class SleepLock : public ComponentSingleton<SleepLock> {
 public:
  static constexpr TemplateAttribute Template{"Templates/SleepLock"};

  // Set in the template.
  engine::Ref<engine::SceneObject> m_Root;
  engine::Ref<engine::AudioSource> m_SnoreAudioSource;

  bool IsLocked() const { return m_IsLocked; }
  void SetIsLocked(bool locked) { m_IsLocked = locked; }

  void Show();
  // Bound to the lock's button: asks the parent gate; a passed gate lifts the lock.
  void OpenGate();

  void Initialize() override;
  void OnDestroy() override;

 private:
  void RestoreSound();

  bool m_IsLocked = false;
  bool m_HoldsSoundMuted = false;
  float m_VolumeBeforeLock = 1.0f;
};

}  // namespace vta
