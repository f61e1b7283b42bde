/*
 * Makes an audio clip out of one recording, in a coroutine on top of NativeMicrophone.
 * RecordUserVoice requests the permission, starts the recording, waits for its end and copies the
 * processed samples into a clip. Initialize belongs before it, as the rate chosen there serves
 * both the recording and the clip.
 */
#include "painting/magicpaintings/voice/MicRecorder2.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace VTMagicPaintings {

// Takes the highest reported rate but caps it at 44100: a maximum of 48000 gives 44100, one of
// 16000 stays 16000.
void MicRecorder2::Initialize() {
  int minRate = 22050, maxRate = 44100;
  NativeMicrophone::GetSupportedSampleRates(minRate, maxRate);
  if (minRate == 0 && maxRate == 0)
    m_microphoneSampleRate = 44100;
  else if (maxRate <= 0)
    m_microphoneSampleRate = 44100;  // the platform reported an error: record at the usual rate
  else
    m_microphoneSampleRate = std::min(maxRate, 44100);
  engine::Log::Info(">> microphone sample rates are => min=" + std::to_string(minRate) + "   max=" + std::to_string(maxRate));
}

engine::Routine MicRecorder2::RecordUserVoice(float volumeStartThreshold, float volumeEndThreshold, float pitchDelta,
                                              float ratePercentage,
                                              NativeMicrophone::UserMicrophoneNotifications* ownerDelegate) {
  // The answer is kept but not consulted: the host has asked for the microphone before.
  engine::Routine permission = NativeMicrophone::RequestNativePermission();
  co_yield permission;

  engine::Log::Info("MicRecorder2.START MICROPHONE   (sampleRate => " + std::to_string(m_microphoneSampleRate) + ")");
  // A refused start does not end the routine; the wait below is what tells the owner about a
  // failed recording.
  if (!NativeMicrophone::StartRecording(RECORD_MAX_DURATION_SECONDS, m_microphoneSampleRate, volumeStartThreshold,
                                        volumeEndThreshold, pitchDelta, ratePercentage))
    engine::Log::Error("MicRecorder2: could NOT start microphone. Please check this error.");
  engine::Log::Info("MicRecorder2: Waiting for recording to end...");
  // The owner is a raw pointer called during this wait, so it must outlive the wait.
  engine::Routine wait = NativeMicrophone::WaitWhileIsRecording(ownerDelegate);
  co_yield wait;

  engine::Log::Info("MicRecorder2.RECORDING AND PITCH HAVE FINISHED");
  // Shared ownership keeps these samples alive across the yield below.
  std::shared_ptr<const std::vector<float>> samples = NativeMicrophone::RecordedSamples();
  if (samples && !samples->empty()) {
    m_recordedClip = engine::AudioClip::Create("PROCESSED_CLIP", static_cast<int>(samples->size()), 1, m_microphoneSampleRate);
    co_yield engine::WaitForEndOfFrame{};
    m_recordedClip->SetData(*samples, 0);
    // Published after the data is in, so readers never get the clip while it is still empty.
    RecordedClip = m_recordedClip;
  } else {
    engine::Log::Error("MicRecorder2: NativeMicrophone.RecordedSamples.length == 0, ignoring recording...");
    // Keeps the caller from playing the previous recording again.
    RecordedClip = nullptr;
  }
  engine::Log::Info("MicRecorder2.FINISHED");
}

void MicRecorder2::StopRecording() { NativeMicrophone::StopRecording(); }

void MicRecorder2::OnDestroy() {
  engine::Log::Info("MicRecorder2 attempting to stop native microphone");
  // The microphone state is static and outlives this component, so it has to be stopped here.
  NativeMicrophone::StopRecording();
  RecordedClip = nullptr;
}

}  // namespace VTMagicPaintings
