/*
 * Show mutes the listener and remembers its volume; a passed gate, or the object's destruction,
 * brings that volume back through RestoreSound. m_HoldsSoundMuted tells whether there is a volume
 * to give back.
 */
#include "services/parental/SleepLock.h"

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/parental/ParentGate.h"

namespace vta {

void SleepLock::Initialize() {
  if (m_Root) m_Root->SetActive(false);
}

void SleepLock::Show() {
  VTDispatcher::Instance().Dispatch(std::make_shared<VTSleepLockOpened>());
  if (m_SnoreAudioSource) {
    // Exempts the snoring from the listener volume, which is set to 0 below.
    m_SnoreAudioSource->ignoreListenerVolume = true;
    m_SnoreAudioSource->Play();
  }
  // A second Show must not save the muted volume: with 0.8 saved first, it would store 0 and the
  // sound would stay off.
  if (!m_HoldsSoundMuted) {
    m_VolumeBeforeLock = engine::AudioListener::Volume();
    m_HoldsSoundMuted = true;
  }
  engine::AudioListener::SetVolume(0);
  if (m_Root) m_Root->SetActive(true);
  m_IsLocked = true;
}

void SleepLock::OpenGate() {
  ParentGate* gate = ParentGate::Instance();
  if (!gate) return;
  engine::Ref<SleepLock> self(this);
  // No cancel callback is passed, so a cancelled gate leaves the lock as it is.
  gate->ShowGate([self] {
    VTDispatcher::Instance().Dispatch(std::make_shared<VTSleepLockClosed>());
    if (SleepLock* lock = self.Get()) {
      if (lock->m_SnoreAudioSource) lock->m_SnoreAudioSource->Stop();
      lock->RestoreSound();
      engine::Destroy(&lock->Object());
    }
  });
}

void SleepLock::RestoreSound() {
  // Makes the second call harmless when OnDestroy follows a passed gate; a volume set in between
  // is kept.
  if (!m_HoldsSoundMuted) return;
  m_HoldsSoundMuted = false;
  engine::AudioListener::SetVolume(m_VolumeBeforeLock);
}

void SleepLock::OnDestroy() {
  RestoreSound();
  ComponentSingleton<SleepLock>::OnDestroy();
}

}  // namespace vta
