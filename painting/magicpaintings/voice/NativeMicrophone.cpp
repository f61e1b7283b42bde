#include "painting/magicpaintings/voice/NativeMicrophone.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "painting/magicpaintings/voice/MicrophoneState.h"
#include "painting/magicpaintings/voice/NativeMicrophoneAndroid.h"
#include "painting/magicpaintings/voice/SoundTouchProgram.h"

namespace VTMagicPaintings {

namespace {

using Step = MicrophoneState::ProcessingStep;

struct Facade {
  MicrophoneState m_genericState;
  NativeMicrophoneAndroid m_implementation;
};

Facade& Get() {
  static Facade facade;
  return facade;
}

// 1 / peak when the peak is quiet; a silent recording (peak 0) stays as it is instead of dividing by 0.
float Gain(float peak) {
  return peak > 0 && peak < NativeMicrophone::NORMALIZE_RECORDINGS_BELOW ? 1.0f / peak : 1.0f;
}

// Steps only move forward within a recording, so "has reached" is an order test: a recording that passes
// a step between two polls is not missed.
bool Reached(Step step) { return static_cast<int>(Get().m_genericState.m_processingStep.load()) >= static_cast<int>(step); }

}  // namespace

MicrophoneState& NativeMicrophone::State() { return Get().m_genericState; }

void NativeMicrophone::GetSupportedSampleRates(int& minSampleRate, int& maxSampleRate) {
  Get().m_implementation.GetSupportedSampleRates(minSampleRate, maxSampleRate);
}

engine::Routine NativeMicrophone::RequestNativePermission() {
  return Get().m_implementation.RequestNativePermission(Get().m_genericState);
}

bool NativeMicrophone::StartRecording(int durationSeconds, int sampleRate, float volumeStartRecording,
                                      float volumeStopRecording, float pitchDelta, float ratePercentage) {
  if (IsRecording()) return false;
  return Get().m_implementation.StartRecording(durationSeconds, sampleRate, volumeStartRecording, volumeStopRecording,
                                               pitchDelta, ratePercentage, Get().m_genericState);
}

void NativeMicrophone::StopRecording() { Get().m_implementation.StopRecording(Get().m_genericState); }

namespace {

// The recording has failed when it is no longer running without having stored its samples: the start
// was refused, the recorder failed on its thread, or the recording was stopped. The thread stores the
// step before it clears the flag, so a clear flag read first never hides stored samples.
bool Failed() {
  const bool recording = NativeMicrophone::IsRecording();
  return !recording && !Reached(Step::SamplesReady);
}

}  // namespace

// Polls every `interval` until the recording reaches `step` or `timeout` seconds have passed; sets
// `*failed` and ends when the recording fails first.
engine::Routine PollUntil(Step step, float interval, float timeout, bool* failed) {
  const float started = engine::Time::Elapsed();
  while (!Reached(step) && engine::Time::Elapsed() - started < timeout) {
    if (Failed()) {
      *failed = true;
      co_return;
    }
    co_yield engine::WaitForSeconds{interval};
  }
}

engine::Routine NativeMicrophone::WaitWhileIsRecording(UserMicrophoneNotifications* ownerDelegate) {
  constexpr float kNoLimit = std::numeric_limits<float>::infinity();
  bool failed = false;
  co_yield PollUntil(Step::SpeechStarted, 0.05f, kNoLimit, &failed);
  if (!failed) {
    if (ownerDelegate) ownerDelegate->UserStartedSpeaking();
    co_yield PollUntil(Step::SpeechStopped, 0.05f, 5.0f, &failed);
  }
  if (!failed) {
    if (ownerDelegate) ownerDelegate->OnUserStoppedSpeaking();
    co_yield PollUntil(Step::SamplesReady, 0.1f, kNoLimit, &failed);
  }
  if (failed) {
    engine::Log::Error("NativeMicrophone: the recording ended without a result");
    if (ownerDelegate) ownerDelegate->NativeCodeCrashed();
  }
}

bool NativeMicrophone::IsRecording() { return Get().m_genericState.m_isRecording; }
bool NativeMicrophone::HasRecordingPermission() { return Get().m_genericState.m_hasRecordingPermission; }
std::shared_ptr<const std::vector<float>> NativeMicrophone::RecordedSamples() {
  return Get().m_genericState.RecordedSamples();
}

std::vector<float> NativeMicrophone::RunSoundTouch(const std::vector<int16_t>& rawSamples, int sampleRate,
                                                   float pitchDelta, float ratePercentage) {
  const std::vector<int16_t> out = SoundTouchProgram::RunSoundTouchInt16(rawSamples, sampleRate, 1, pitchDelta, ratePercentage);
  int peakValue = 0;
  for (int16_t s : out) peakValue = std::max(peakValue, std::abs(static_cast<int>(s)));
  const float gain = Gain(static_cast<float>(peakValue) / 32767.0f);
  std::vector<float> result(out.size());
  for (size_t i = 0; i < out.size(); ++i) result[i] = gain * static_cast<float>(out[i]) / 32767.0f;
  return result;
}

std::vector<float> NativeMicrophone::RunSoundTouch(const std::vector<float>& rawSamples, int sampleRate,
                                                   float pitchDelta, float ratePercentage) {
  std::vector<float> out = SoundTouchProgram::RunSoundTouchFloat(rawSamples, sampleRate, 1, pitchDelta, ratePercentage);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  const float gain = Gain(peak);
  if (gain != 1.0f)
    for (float& s : out) s *= gain;
  return out;
}

}  // namespace VTMagicPaintings
