#pragma once
// The voice recorder on the talking animal: one recording of the child is a frame task that waits for the
// speech, lets the recorder thread record and change it, and makes the result a mono clip.

#include <memory>

#include "engine/core/SceneObject.h"
#include "painting/magicpaintings/voice/NativeMicrophone.h"

namespace engine {
class AudioClip;
}

namespace VTMagicPaintings {

class MicRecorder2 : public engine::Component {
 public:
  static constexpr int RECORD_MAX_DURATION_SECONDS = 8;

  // The result of the last recording, or none.
  std::shared_ptr<engine::AudioClip> RecordedClip;

  // Picks the sample rate from what the microphone reports.
  void Initialize();
  engine::Routine RecordUserVoice(float volumeStartThreshold, float volumeEndThreshold, float pitchDelta,
                                  float ratePercentage, NativeMicrophone::UserMicrophoneNotifications* ownerDelegate);
  void StopRecording();
  void OnDestroy() override;

  int SampleRate() const { return m_microphoneSampleRate; }

 private:
  std::shared_ptr<engine::AudioClip> m_recordedClip;
  int m_microphoneSampleRate = 44100;
};

}  // namespace VTMagicPaintings
