/*
 * Drives the mascot's animation and sound from two sides: store events, which Refresh turns into
 * triggers, and Update, which adds waves, blinks and sleep when nothing happens. m_CurrentState
 * arbitrates between them, as jumping, blinking, waving and falling asleep are meant to start from
 * Idle. One audio source is shared by all the sounds, so starting one replaces another, and code
 * that stops a sound first checks whose it is. Blink and Wave are coroutines that expect their
 * state to be set before they start.
 */
#include "geoquiz/presentation/PlanetMascotRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/math/Random.h"
#include "geoquiz/PlanetActions.h"

namespace vta::Planet {

double PlanetMascotRenderer::Now() { return static_cast<double>(engine::Clock::UnixMilliseconds()) / 1000.0; }

bool PlanetMascotRenderer::Touched() { return engine::Input::TouchCount() > 0 || engine::Input::GetMouseButton(0); }

// Both timers start now, so the first random animation comes after 10 s rather than in the first
// frame.
void PlanetMascotRenderer::Awake() {
  m_CurrentState = PlanetMascotState::Idle;
  if (m_AudioSource) m_AudioSource->SetEnabled(false);
  m_LastInteration = m_LastRandAnim = Now();
  m_NextWaitTime = 10;
}

// A setting without a clip never matches, so the null clip left by StopAudio is not taken for it.
bool PlanetMascotRenderer::ClipIs(const std::optional<AudioClipSetting>& setting) const {
  return setting && m_AudioSource && setting->Clip && m_AudioSource->clip == setting->Clip;
}

// A missing setting leaves the current sound playing; it does not silence it.
void PlanetMascotRenderer::PlayAudio(const std::optional<AudioClipSetting>& setting) {
  if (!setting || !m_AudioSource) return;
  m_AudioSource->SetEnabled(true);
  m_AudioSource->clip = setting->Clip;
  m_AudioSource->SetVolume(setting->Volume);
  m_AudioSource->SetPitch(setting->Pitch);
  m_AudioSource->loop = setting->Loop;
  m_AudioSource->Play();
}

void PlanetMascotRenderer::StopAudio() {
  if (!m_AudioSource) return;
  m_AudioSource->Stop();
  m_AudioSource->SetEnabled(false);
  m_AudioSource->clip = nullptr;
}

void PlanetMascotRenderer::TriggerTalk() {
  PlayAudio(m_TalkClip);
  m_CurrentState = PlanetMascotState::Talk;
  if (m_MascotAnimator) m_MascotAnimator->SetBool("Talk", true);
}

// Stops the sound only if it belongs to talking, so another one, such as the spaceship's, plays
// on.
void PlanetMascotRenderer::TriggerShut() {
  if (m_CurrentState == PlanetMascotState::Talk || ClipIs(m_TalkClip)) StopAudio();
  m_CurrentState = PlanetMascotState::Idle;
  if (m_MascotAnimator) m_MascotAnimator->SetBool("Talk", false);
}

void PlanetMascotRenderer::TriggerJump() {
  if (m_CurrentState != PlanetMascotState::Idle) return;
  PlayAudio(m_JumpClip);
  m_CurrentState = PlanetMascotState::Jump;
  if (m_MascotAnimator) m_MascotAnimator->SetTrigger("Jump");
}

// Unlike TriggerJump this does not ask for Idle, so it also interrupts other states.
void PlanetMascotRenderer::TriggerWhoho() {
  PlayAudio(m_WhohoClip);
  m_CurrentState = PlanetMascotState::Jump;
  if (m_MascotAnimator) m_MascotAnimator->SetTrigger("Jump");
}

void PlanetMascotRenderer::TriggerBlink() {
  if (m_CurrentState != PlanetMascotState::Idle) return;
  PlayAudio(m_BlinkClip);
  m_CurrentState = PlanetMascotState::Blink;
  StartCoroutine(Blink());
}

void PlanetMascotRenderer::TriggerWave() {
  if (m_CurrentState != PlanetMascotState::Idle) return;
  m_CurrentState = PlanetMascotState::Wave;
  StartCoroutine(Wave());
}

// Plays the sound without changing the state, which is why Update has to recognise it by its clip.
void PlanetMascotRenderer::TriggerStartSpaceship() { PlayAudio(m_SpaceshipClip); }

void PlanetMascotRenderer::TriggerAwake() {
  if (m_CurrentState == PlanetMascotState::Sleep) StopAudio();
  m_CurrentState = PlanetMascotState::Idle;
  m_LastInteration = Now();
  if (m_MascotAnimator) m_MascotAnimator->SetBool("Sleep", false);
}

void PlanetMascotRenderer::Sleep() {
  if (m_CurrentState != PlanetMascotState::Idle) return;
  m_CurrentState = PlanetMascotState::Sleep;
  PlayAudio(m_SnoringClip);
  if (m_MascotAnimator) m_MascotAnimator->SetBool("Sleep", true);
}

engine::Routine PlanetMascotRenderer::Blink() {
  if (m_CurrentState == PlanetMascotState::Blink) {
    if (m_MascotAnimator) m_MascotAnimator->SetTrigger("Blink");
    PlayAudio(m_BlinkClip);
    co_yield engine::WaitForSeconds{1.0f};
    // If talking began during the wait, the state is no longer Blink and the new sound is not cut
    // off.
    if (m_CurrentState == PlanetMascotState::Blink) StopAudio();
  }
  m_CurrentState = PlanetMascotState::Idle;
}

engine::Routine PlanetMascotRenderer::Wave() {
  if (m_CurrentState == PlanetMascotState::Wave) {
    if (m_MascotAnimator) m_MascotAnimator->SetTrigger("Wave");
    PlayAudio(m_BlinkClip);
    co_yield engine::WaitForSeconds{3.0f};
    if (m_CurrentState == PlanetMascotState::Wave) StopAudio();
  }
  m_CurrentState = PlanetMascotState::Idle;
}

void PlanetMascotRenderer::Update() {
  const double now = Now();
  switch (m_CurrentState) {
    case PlanetMascotState::Idle: {
      // A touch while idle only puts off sleep; it does not move the next random animation.
      if (Touched()) m_LastInteration = now;
      if (now - m_LastInteration > m_SleepWaitTime) {
        Sleep();
        break;
      }
      // ClipIs is true only with an audio source, so the pointer is valid on its right. A random
      // animation would replace the spaceship's sound and therefore waits for its end.
      const bool spaceshipPlaying = ClipIs(m_SpaceshipClip) && m_AudioSource->IsPlaying();
      if (!spaceshipPlaying && now - m_LastRandAnim > m_NextWaitTime) {
        m_NextWaitTime = engine::Random::Range(9, 18);
        m_LastRandAnim = now;
        // A draw below 3 gives a wave, any other a blink. The state is set first because both
        // coroutines check it on entry.
        if (engine::Random::Range(0, 10) < 3) {
          m_CurrentState = PlanetMascotState::Wave;
          StartCoroutine(Wave());
        } else {
          m_CurrentState = PlanetMascotState::Blink;
          StartCoroutine(Blink());
        }
      }
      break;
    }
    case PlanetMascotState::Sleep:
      if (Touched()) {
        // Stops the snoring and returns to Idle before the greeting wave. Restarting the animation
        // timer afterwards keeps a random animation from following right away.
        TriggerAwake();
        m_CurrentState = PlanetMascotState::Wave;
        StartCoroutine(Wave());
        m_LastRandAnim = now;
        m_NextWaitTime = engine::Random::Range(10, 20);
      }
      break;
    case PlanetMascotState::Jump:
      // The jump has no timer: it ends when layer 0 of the animator is not in the jump state, or
      // at once without an animator.
      if (!m_MascotAnimator || !m_MascotAnimator->GetCurrentAnimatorStateInfo(0).IsName(JumpStateName))
        m_CurrentState = PlanetMascotState::Idle;
      break;
    default:
      break;
  }
}

void PlanetMascotRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!Flux::Is<PlanetMascotEvt>(refreshEvent)) return;
  switch (PlanetStore::Instance()->CurrentMascotState()) {
    case PlanetMascotState::Talk: TriggerTalk(); break;
    case PlanetMascotState::Shut: TriggerShut(); break;
    case PlanetMascotState::Jump: TriggerJump(); break;
    case PlanetMascotState::Spaceship: TriggerStartSpaceship(); break;
    // Blink, Wave and Sleep requests from the store are ignored; Update starts those itself.
    default: break;
  }
}

}  // namespace vta::Planet
