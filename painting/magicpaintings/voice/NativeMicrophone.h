#pragma once
// The recorder facade of the talking animal: one platform implementation behind static operations, the
// recorder state it shares with the recorder thread, the main thread's wait for the recording, the owner's
// notifications, and the pitch and tempo pass with the normalisation of its result.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace VTMagicPaintings {

class MicrophoneState;

class NativeMicrophone {
 public:
  // A result whose peak lies below this is amplified to full scale.
  static constexpr float NORMALIZE_RECORDINGS_BELOW = 0.8f;

  // What the owner of a recording hears, on the main thread.
  class UserMicrophoneNotifications {
   public:
    virtual ~UserMicrophoneNotifications() = default;
    virtual void UserStartedSpeaking() = 0;
    virtual void OnUserStoppedSpeaking() = 0;
    virtual void NativeCodeCrashed() = 0;
  };

  class PlatformImplementation {
   public:
    virtual ~PlatformImplementation() = default;
    virtual void GetSupportedSampleRates(int& minSampleRate, int& maxSampleRate) = 0;
    virtual engine::Routine RequestNativePermission(MicrophoneState& state) = 0;
    virtual bool StartRecording(int durationSeconds, int sampleRate, float volumeStartRecording,
                                float volumeStopRecording, float pitchDelta, float ratePercentage,
                                MicrophoneState& state) = 0;
    virtual void StopRecording(MicrophoneState& state) = 0;
  };

  static void GetSupportedSampleRates(int& minSampleRate, int& maxSampleRate);
  static engine::Routine RequestNativePermission();
  // False at once while a recording runs. A refused start leaves no recording running.
  static bool StartRecording(int durationSeconds, int sampleRate, float volumeStartRecording, float volumeStopRecording,
                             float pitchDelta, float ratePercentage);
  static void StopRecording();
  // Polls the recorder: the owner hears the start of speech and its end (or 5 s after the start), and the
  // task ends when the processed samples are stored. A recording that ends without them (a refused start,
  // a recorder that fails on its thread, a stop) ends the task too, and the owner hears NativeCodeCrashed.
  static engine::Routine WaitWhileIsRecording(UserMicrophoneNotifications* ownerDelegate);
  static bool IsRecording();
  static bool HasRecordingPermission();
  // The processed samples of the last recording, or none.
  static std::shared_ptr<const std::vector<float>> RecordedSamples();
  static MicrophoneState& State();

  // 16-bit mono samples through the pass, as floats (s / 32767), amplified when quiet. A silent result
  // (peak 0) is handed back as it is.
  static std::vector<float> RunSoundTouch(const std::vector<int16_t>& rawSamples, int sampleRate, float pitchDelta,
                                          float ratePercentage);
  static std::vector<float> RunSoundTouch(const std::vector<float>& rawSamples, int sampleRate, float pitchDelta,
                                          float ratePercentage);
};

}  // namespace VTMagicPaintings
