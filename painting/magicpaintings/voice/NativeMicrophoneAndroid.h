#pragma once
// The recorder facade's platform implementation: it drives the app's recorder class (CustomRecorder) and
// runs one recorder thread per recording, which waits for the child's speech, fetches the samples and runs
// the pitch and tempo pass off the main thread.

#include "painting/magicpaintings/voice/NativeMicrophone.h"

namespace VTMagicPaintings {

class NativeMicrophoneAndroid : public NativeMicrophone::PlatformImplementation {
 public:
  void GetSupportedSampleRates(int& minSampleRate, int& maxSampleRate) override;
  engine::Routine RequestNativePermission(MicrophoneState& state) override;
  bool StartRecording(int durationSeconds, int sampleRate, float volumeStartRecording, float volumeStopRecording,
                      float pitchDelta, float ratePercentage, MicrophoneState& state) override;
  void StopRecording(MicrophoneState& state) override;
};

}  // namespace VTMagicPaintings
