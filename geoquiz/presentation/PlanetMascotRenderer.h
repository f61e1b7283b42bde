#pragma once
// The quiz's mascot: talks while a question is read, jumps on a right answer, blinks on a wrong one, waves
// and blinks now and then by itself, falls asleep when nobody touches the screen and wakes with a wave.

#include <cstdint>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "framework/Toolkit/effects/AudioClipSetting.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace vta::Planet {

class PlanetMascotRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  // The animator state that plays the jump.
  static constexpr const char* JumpStateName = "Mascot_jump";

  // Set in the scene.
  engine::Ref<engine::Animator> m_MascotAnimator;
  engine::Ref<engine::AudioSource> m_AudioSource;
  std::optional<AudioClipSetting> m_SnoringClip, m_JumpClip, m_WhohoClip, m_BlinkClip, m_TalkClip, m_SpaceshipClip;
  // Seconds without a touch before the mascot sleeps.
  float m_SleepWaitTime = 60.0f;

  void Awake() override;
  void Update() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

  void TriggerTalk();
  void TriggerShut();
  void TriggerJump();
  void TriggerWhoho();
  void TriggerBlink();
  void TriggerWave();
  void TriggerStartSpaceship();
  void TriggerAwake();
  void Sleep();
  void PlayAudio(const std::optional<AudioClipSetting>& setting);
  void StopAudio();

  PlanetMascotState CurrentState() const { return m_CurrentState; }
  int NextWaitTime() const { return m_NextWaitTime; }

 private:
  engine::Routine Blink();
  engine::Routine Wave();
  bool ClipIs(const std::optional<AudioClipSetting>& setting) const;
  static double Now();
  static bool Touched();

  PlanetMascotState m_CurrentState = PlanetMascotState::Idle;
  double m_LastInteration = 0;
  double m_LastRandAnim = 0;
  int m_NextWaitTime = 10;
};

}  // namespace vta::Planet
