/*
 * Runs the conversation as a coroutine: record, play the result through the speech source, wait a
 * second and begin again. While the recording routine runs, it reports back through the
 * notification methods overridden here, which change the state and the animator or set the failure
 * flag that LogicLoop checks afterwards. A valid loop handle means that the loop is active.
 * Pausing is a full stop that leaves another state behind, so resuming starts a fresh loop.
 */
#include "painting/magicpaintings/talking/MPTalkingModel.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/device/system/Application.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "painting/engine/PaintHost.h"
#include "painting/magicpaintings/talking/MPTalkingAnimalAnimator.h"
#include "painting/magicpaintings/voice/MicRecorder2.h"

namespace VTMagicPaintings {

void MPTalkingModel::Awake() {
  if (!AnimalAnimator) AnimalAnimator = GetComponent<MPTalkingAnimalAnimator>();
  switch (engine::Application::Platform()) {
    case engine::RuntimePlatform::Android:
      // Replaces whatever thresholds were set before. The value is a percentage: LogicLoop divides
      // it by 100, so 5 reaches the recorder as 0.05 of full scale.
      _SpeechStartVolume = _SpeechEndVolume = 5;
      break;
    case engine::RuntimePlatform::IPhonePlayer:
      _SpeechStartVolume = _SpeechEndVolume = 10;
      break;
    default:
      break;
  }
  if (!_MicRecorder) _MicRecorder = GetComponent<MicRecorder2>();
  // Must come before the autostart, because it picks the sample rate the recordings use.
  if (auto* recorder = _MicRecorder.Get()) recorder->Initialize();
  if (Autostart) StartTalkingLoop();
}

void MPTalkingModel::StartTalkingLoop() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  engine::Ref<MPTalkingModel> self = this;
  // The permission answer may come later, so the callback checks through the Ref that the model
  // still exists. On a refusal the empty callback runs and no loop starts.
  auto start = [self] {
    if (auto* model = self.Get()) model->m_CurrentLogicLoop = model->StartCoroutine(model->LogicLoop());
  };
  if (host.RequestPermission)
    host.RequestPermission(VTExternal::RequestPermissionType::Micro, start, [] {});
  else
    start();
}

engine::Routine MPTalkingModel::LogicLoop() {
  if (auto* animator = AnimalAnimator.Get()) animator->IdleAnimation();
  for (;;) {
    _CurrentState = TalkingState::WaitingForUserToSpeak;
    OnAnimalStartedListening();
    // Cleared before each round, since NativeCodeCrashed sets it during the recording and nothing
    // else resets it.
    m_RecorderFailed = false;
    if (auto* recorder = _MicRecorder.Get()) {
      engine::Routine recording = recorder->RecordUserVoice(_SpeechStartVolume / 100, _SpeechEndVolume / 100,
                                                            _PitchDeltaSemitones, _RatePercentage, this);
      co_yield recording;
    }
    if (m_RecorderFailed) {
      engine::Log::Warning("MPTalkingModel: the microphone gives nothing; the animal stops listening");
      if (auto* recorder = _MicRecorder.Get()) recorder->StopRecording();
      if (auto* animator = AnimalAnimator.Get()) animator->StopAnimation();
      _CurrentState = TalkingState::Idle;
      // The routine ends by itself here, so it clears its own handle; IsTalking() is then already
      // false when the stop callback runs.
      m_CurrentLogicLoop = {};
      OnTalkingLoopStopped();
      co_return;
    }
    _CurrentState = TalkingState::Talking;
    MicRecorder2* recorder = _MicRecorder.Get();
    std::shared_ptr<engine::AudioClip> clip = recorder ? recorder->RecordedClip : nullptr;
    engine::AudioSource* speech = SpeechSource.Get();
    // Without a clip or a source nothing is played, but the round still finishes normally.
    // SpeechSource is checked again on each pass of the wait, so losing the source ends it.
    if (clip && speech) {
      speech->clip = clip;
      speech->Play();
      AnimalStartedSpeaking(clip->Length());
      while (SpeechSource && SpeechSource->IsPlaying()) co_yield engine::WaitForEndOfFrame{};
    }
    AnimalFinishedSpeaking();
    // Also keeps a round with neither recorder nor speech from spinning without ever yielding.
    co_yield engine::WaitForSeconds{1.0f};
  }
}

// Called from inside the recording wait once speech is detected; until then the state stays
// WaitingForUserToSpeak.
void MPTalkingModel::UserStartedSpeaking() {
  _CurrentState = TalkingState::Listening;
  if (auto* animator = AnimalAnimator.Get()) animator->ListeningAnimation();
  OnUserStartedSpeaking();
}

void MPTalkingModel::AnimalStartedSpeaking(float speakLength) {
  OnAnimalStartedSpeaking();
  // The cast drops the fraction: a clip of 2.9 s is reported as 2.
  VTPaintEngine::TrackAnalyticsEvent("Creator", "Talking Animal", "Animal started speaking", static_cast<int>(speakLength));
  if (auto* animator = AnimalAnimator.Get()) animator->SpeakAnimation();
}

void MPTalkingModel::AnimalFinishedSpeaking() {
  if (auto* animator = AnimalAnimator.Get()) animator->IdleAnimation();
  OnAnimalFinishedSpeaking();
}

void MPTalkingModel::StopTalkingLoop() {
  if (auto* animator = AnimalAnimator.Get()) animator->StopAnimation();
  if (m_CurrentLogicLoop.Valid()) {
    // With the coroutine stopped, LogicLoop cannot take the aborted recording for a failure and
    // report the stop a second time.
    StopCoroutine(m_CurrentLogicLoop);
    m_CurrentLogicLoop = {};
    if (auto* recorder = _MicRecorder.Get()) recorder->StopRecording();
  }
  if (auto* speech = SpeechSource.Get(); speech && speech->IsPlaying()) speech->Stop();
  _CurrentState = TalkingState::Idle;
  OnTalkingLoopStopped();
}

void MPTalkingModel::PauseTalkingLoop() {
  if (_CurrentState == TalkingState::Idle) return;
  StopTalkingLoop();
  // Set after the stop, which leaves the state at Idle; ResumeTalkingLoop accepts nothing but
  // Paused. Listeners get the stopped callback first, then the paused one.
  _CurrentState = TalkingState::Paused;
  OnTalkingLoopPaused();
}

void MPTalkingModel::ResumeTalkingLoop() {
  if (_CurrentState != TalkingState::Paused) return;
  StartTalkingLoop();
  OnTalkingLoopResumed();
}

}  // namespace VTMagicPaintings
