#pragma once
// The talking animal's loop: it waits for the child to speak, listens while the child speaks, and says the
// words again in a changed voice (the recorder's processed clip), moving mouth and head; then it listens
// again, until the loop is stopped. The 3D mode starts it after the microphone permission.

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "painting/magicpaintings/voice/NativeMicrophone.h"

namespace engine {
class AudioSource;
}

namespace VTMagicPaintings {

class MicRecorder2;
class MPTalkingAnimalAnimator;

class MPTalkingModel : public engine::Component, public NativeMicrophone::UserMicrophoneNotifications {
 public:
  enum class TalkingState { Idle = 0, WaitingForUserToSpeak = 1, Listening = 2, Talking = 3, Paused = 4 };

  engine::Ref<engine::AudioSource> SpeechSource;
  engine::Ref<MPTalkingAnimalAnimator> AnimalAnimator;
  std::function<void()> OnAnimalStartedSpeaking = [] {}, OnAnimalStartedListening = [] {},
                        OnUserStartedSpeaking = [] {}, OnAnimalFinishedSpeaking = [] {}, OnTalkingLoopPaused = [] {},
                        OnTalkingLoopResumed = [] {}, OnTalkingLoopStopped = [] {};
  bool Autostart = false;
  float _SpeechStartVolume = 56;  // percent
  float _SpeechEndVolume = 15;    // percent
  float _PitchDeltaSemitones = 0;
  float _RatePercentage = 0;
  engine::Ref<MicRecorder2> _MicRecorder;

  void Awake() override;
  void StartTalkingLoop();
  void StopTalkingLoop();
  void PauseTalkingLoop();
  void ResumeTalkingLoop();
  bool IsTalking() const { return m_CurrentLogicLoop.Valid(); }
  bool IsInsideTalkingLoop() const { return IsTalking(); }
  TalkingState CurrentState() const { return _CurrentState; }
  void AnimalStartedSpeaking(float speakLength);
  void AnimalFinishedSpeaking();

  void UserStartedSpeaking() override;
  void OnUserStoppedSpeaking() override {}
  // The recording failed (no microphone, a failing recorder): the loop ends instead of listening for ever.
  void NativeCodeCrashed() override { m_RecorderFailed = true; }

 private:
  engine::Routine LogicLoop();
  engine::TaskHandle m_CurrentLogicLoop;
  TalkingState _CurrentState = TalkingState::Idle;
  bool m_RecorderFailed = false;
};

}  // namespace VTMagicPaintings
