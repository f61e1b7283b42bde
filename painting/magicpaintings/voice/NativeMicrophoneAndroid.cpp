/*
 * Records speech through CustomRecorder and hands the processed samples back in MicrophoneState.
 * StartRecording resets that state and launches RecorderThread, which moves the step from
 * Initializing through SpeechStarted and SpeechStopped to SamplesReady. StopRecording can cut in
 * on the way: it raises the recording's own abort flag, clears the state and joins the thread.
 * Steps and samples are written under m_mutex, and a raised flag keeps the thread from storing
 * over what the stop has cleared.
 */
#include "painting/magicpaintings/voice/NativeMicrophoneAndroid.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "painting/magicpaintings/voice/CustomRecorder.h"
#include "painting/magicpaintings/voice/MicrophoneState.h"

namespace VTMagicPaintings {

namespace {

using Step = MicrophoneState::ProcessingStep;

std::string Seconds5(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", seconds);
  return text;
}

void LogFailure(const std::exception& e) {
  engine::Log::Error(e.what());
  engine::Log::Error(std::string("NativeMicrophoneAndroid recorder thread: ") + e.what());
}

// One recording, from the first wait to the processed samples. Once `aborted` is set it stores nothing.
// The recording is in transit until the thread ends.
void RecorderThread(engine::InTransit, MicrophoneState* state, std::shared_ptr<std::atomic<bool>> aborted, int sampleRate,
                    float volumeStart, float volumeStop, float pitchDelta, float ratePercentage) {
  // The recorder class needs no attaching to a runtime here: the thread can always call it.
  engine::Log::Info("AndroidMicrophone attach success => true");
  // An exception leaving a std::thread's function ends the process, so a std::exception from any
  // step is caught below and shows up as a recording that ended without samples.
  try {
    CustomRecorder::waitForUserToStart(volumeStart);
    {
      // StopRecording raises the flag under this same mutex, so a stop cannot slip in between the
      // test and the write and have its Deactivated overwritten.
      std::lock_guard lock(state->m_mutex);
      if (!*aborted) state->m_processingStep = Step::SpeechStarted;
    }
    CustomRecorder::waitForUserToStop(volumeStop);
    {
      std::lock_guard lock(state->m_mutex);
      if (!*aborted) state->m_processingStep = Step::SpeechStopped;
    }
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    engine::Log::Info("AndroidMicrophone fetching the recorded samples");
    std::optional<std::vector<int16_t>> fetched = CustomRecorder::convertRecordedDataInt16();
    engine::Log::Info("AndroidMicrophone fetched the recorded samples");
    std::vector<int16_t> samples;
    if (!fetched) {
      // Absent samples are not treated as an exception: the thread goes on to the pass with an
      // empty vector.
      engine::Log::Error("no samples were returned");
    } else {
      samples = std::move(*fetched);
      engine::Log::Info("AndroidMicrophone samples => " + std::to_string(samples.size()));
    }
    const auto t1 = Clock::now();
    // The pass runs without the mutex, so the state can still be polled meanwhile. The result
    // stays local until the lock below.
    auto processed = std::make_shared<const std::vector<float>>(
        NativeMicrophone::RunSoundTouch(samples, sampleRate, pitchDelta, ratePercentage));
    const auto t2 = Clock::now();
    engine::Log::Info("AndroidMicrophone fetch => " + Seconds5(std::chrono::duration<double>(t1 - t0).count()) +
                      "   pitch => " + Seconds5(std::chrono::duration<double>(t2 - t1).count()));
    std::lock_guard lock(state->m_mutex);
    if (!*aborted) {
      // Samples, step and flag change under one lock: whoever reads them with the mutex held never
      // finds SamplesReady without its samples.
      state->m_recordedSamples = std::move(processed);
      state->m_processingStep = Step::SamplesReady;
      state->m_isRecording = false;
    }
  } catch (const std::exception& e) {
    if (!*aborted) {
      LogFailure(e);
      state->m_isRecording = false;
    }
  }
  engine::Log::Info("AndroidMicrophone detach success => true");
}

}  // namespace

void NativeMicrophoneAndroid::GetSupportedSampleRates(int& minSampleRate, int& maxSampleRate) {
  try {
    minSampleRate = CustomRecorder::getMinSampleRate();
    maxSampleRate = CustomRecorder::getMaxSampleRate();
  } catch (const std::exception& e) {
    LogFailure(e);
    // Both outputs become -1, even when the minimum had already been read before the failure.
    minSampleRate = -1;
    maxSampleRate = -1;
  }
}

// Asks once, then polls every 0.1 s while the result is 0. A positive result grants the
// permission, a negative one refuses it. The state is held by reference, so it must outlive the
// routine.
engine::Routine NativeMicrophoneAndroid::RequestNativePermission(MicrophoneState& state) {
  CustomRecorder::requestRecordingPermission();
  int result = CustomRecorder::checkPermissionResult();
  while (result == 0) {
    co_yield engine::WaitForSeconds{0.1f};
    result = CustomRecorder::checkPermissionResult();
  }
  state.m_hasRecordingPermission = result > 0;
}

bool NativeMicrophoneAndroid::StartRecording(int durationSeconds, int sampleRate, float volumeStartRecording,
                                             float volumeStopRecording, float pitchDelta, float ratePercentage,
                                             MicrophoneState& state) {
  // The thread of a finished recording is gathered before the next one starts.
  if (state.m_backgroundThread.joinable()) state.m_backgroundThread.join();
  const bool started = CustomRecorder::startRecording(durationSeconds, sampleRate);
  engine::Log::Info(std::string(">> customMicrophone.startRecording() => ") + (started ? "true" : "false"));
  {
    // The state is reset before the thread exists; done afterwards, it could overwrite a
    // SpeechStarted the thread had already set.
    std::lock_guard lock(state.m_mutex);
    state.m_processingStep = started ? Step::Initializing : Step::Deactivated;
    state.m_recordedSamples = nullptr;
    // A refused start records nothing: the wait ends with the failure and the next start may try again.
    state.m_isRecording = started;
  }
  if (started) {
    // Each recording gets a new flag, shared with its thread, so a later start never lowers the
    // flag of an earlier recording.
    state.m_aborted = std::make_shared<std::atomic<bool>>(false);
    state.m_backgroundThread = std::thread(RecorderThread, engine::InTransit{}, &state, state.m_aborted, sampleRate, volumeStartRecording,
                                           volumeStopRecording, pitchDelta, ratePercentage);
  }
  return started;
}

void NativeMicrophoneAndroid::StopRecording(MicrophoneState& state) {
  // The thread is moved out under the lock but joined after it: the thread takes the same mutex to
  // report its steps, so joining with it held could deadlock.
  std::thread finished;
  {
    std::lock_guard lock(state.m_mutex);
    if (state.m_backgroundThread.joinable() && state.m_isRecording) {
      engine::Log::Info("MicrophoneState -> calling Abort() on native thread");
      if (state.m_aborted) *state.m_aborted = true;
    } else if (state.m_backgroundThread.joinable()) {
      engine::Log::Info("MicrophoneState -> background thread already finished");
    }
    finished = std::move(state.m_backgroundThread);
    state.m_hasRecordingPermission = false;
    state.m_isRecording = false;
    state.m_processingStep = Step::Deactivated;
    state.m_recordedSamples = nullptr;
  }
  engine::Log::Info("NativeMicrophoneAndroid -> Calling native releaseResources() from main thread");
  // Releasing ends the waits of an aborted thread, which then stores nothing and ends.
  CustomRecorder::releaseResources();
  engine::Log::Info(">>> finished native releaseResources()");
  // Joined only after the release, since a thread still waiting for speech would not end before
  // it. A thread already inside the pass finishes that first, and the caller waits for it.
  if (finished.joinable()) finished.join();
}

}  // namespace VTMagicPaintings
