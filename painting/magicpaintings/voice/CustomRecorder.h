#pragma once
// The app's own recorder behind the talking animal's microphone, on the engine's microphone: it detects
// the child's speech by loudness, records it (at most the asked duration) and hands the samples out. Its
// operations are static, as the platform facade calls them: the start, the permission and the release on
// the main thread, the two waits and the fetch on the recorder thread.
//
// Loudness is the peak of a 20 ms window as a fraction of full scale. Speech starts with the first window
// at or above the start volume (the 0.3 s before it are kept), and stops after 0.6 s of windows below the
// end volume, at the duration, or when the capture ends.

#include <cstdint>
#include <optional>
#include <vector>

namespace VTMagicPaintings {

class CustomRecorder {
 public:
  static constexpr const char* Permission = "android.permission.RECORD_AUDIO";
  static constexpr float WindowSeconds = 0.02f;
  static constexpr float PreRollSeconds = 0.3f;
  static constexpr float SilenceToStopSeconds = 0.6f;

  static int getMinSampleRate();
  static int getMaxSampleRate();
  static void requestRecordingPermission();
  // 0 while undecided, above 0 granted, below 0 refused.
  static int checkPermissionResult();
  // Starts a new recording (a previous one is dropped). False when the microphone cannot be opened.
  static bool startRecording(int durationSeconds, int sampleRate);
  // Block until the child starts, respectively stops, speaking. waitForUserToStart throws
  // std::runtime_error when the capture ends (or is released) before any speech.
  static void waitForUserToStart(float volume);
  static void waitForUserToStop(float volume);
  // The recorded mono samples; none when nothing was recorded.
  static std::optional<std::vector<int16_t>> convertRecordedDataInt16();
  static std::optional<std::vector<float>> convertRecordedDataFloat();
  // Ends the capture (a wait on the recorder thread returns) and frees what was recorded.
  static void releaseResources();
};

}  // namespace VTMagicPaintings
