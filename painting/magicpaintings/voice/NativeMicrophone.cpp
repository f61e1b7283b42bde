#include "painting/magicpaintings/voice/NativeMicrophone.h"

#include <algorithm>
#include <cmath>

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

engine::Routine NativeMicrophone::WaitWhileIsRecording(UserMicrophoneNotifications* ownerDelegate) {
  while (!Reached(Step::SpeechStarted)) co_yield engine::WaitForSeconds{0.05f};
  if (ownerDelegate) ownerDelegate->UserStartedSpeaking();
  const float started = engine::Time::Elapsed();
  while (!Reached(Step::SpeechStopped) && engine::Time::Elapsed() - started < 5.0f) co_yield engine::WaitForSeconds{0.05f};
  if (ownerDelegate) ownerDelegate->OnUserStoppedSpeaking();
  while (!Reached(Step::SamplesReady)) co_yield engine::WaitForSeconds{0.1f};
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
