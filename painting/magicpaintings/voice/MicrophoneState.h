#pragma once
// What the recorder thread and the main thread share about one recording. The main thread reads the
// fields one at a time without the lock, so each is atomic; the samples are handed over under the lock.

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace VTMagicPaintings {

class MicrophoneState {
 public:
  enum class ProcessingStep { Deactivated = 0, Initializing = 1, SpeechStarted = 2, SpeechStopped = 3, SamplesReady = 4 };

  std::atomic<bool> m_hasRecordingPermission{false};
  std::atomic<bool> m_isRecording{false};
  std::atomic<ProcessingStep> m_processingStep{ProcessingStep::Deactivated};
  std::mutex m_mutex;
  // The recorder thread of the current recording, and the flag that tells it it was stopped.
  std::thread m_backgroundThread;
  std::shared_ptr<std::atomic<bool>> m_aborted;

  std::shared_ptr<const std::vector<float>> RecordedSamples() {
    std::lock_guard lock(m_mutex);
    return m_recordedSamples;
  }
  // Under m_mutex.
  std::shared_ptr<const std::vector<float>> m_recordedSamples;

  ~MicrophoneState() {
    // A recording still under way as the process ends stores nothing, and its thread is joined so that
    // no thread is left ending while the process ends: the engine's end has released the microphone
    // already, which ends the thread's waits.
    if (m_backgroundThread.joinable()) {
      if (m_aborted) *m_aborted = true;
      m_backgroundThread.join();
    }
  }
};

}  // namespace VTMagicPaintings
