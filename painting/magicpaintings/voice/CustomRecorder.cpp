/*
 * Records speech from the engine microphone into one session shared by the whole process. The
 * calls build on each other: startRecording resets the session, waitForUserToStart stores the
 * first samples and sets the speaking flag, and waitForUserToStop appends the rest, returning at
 * once if that flag is not set. The mutex is never held during a blocking microphone read, so
 * another thread can release the capture while a wait is under way.
 */
#include "painting/magicpaintings/voice/CustomRecorder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "engine/audio/Microphone.h"
#include "engine/device/system/Permissions.h"

namespace VTMagicPaintings {

namespace {

struct Session {
  std::mutex mutex;
  int sampleRate = 0;
  size_t maxSamples = 0;
  std::vector<int16_t> recorded;
  bool speaking = false;
  // Atomic rather than guarded by the mutex: the permission callbacks write it and
  // checkPermissionResult polls it without locking.
  std::atomic<int> permission{0};
};

// The static session lives until the process ends, which lets the permission callbacks hold a
// reference to it.
Session& Current() {
  static Session session;
  return session;
}

// Widening to int keeps the absolute value of -32768 in range; that sample gives a peak just above
// 1.
float Peak(const int16_t* samples, int n) {
  int peak = 0;
  for (int i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return static_cast<float>(peak) / 32767.0f;
}

// At 44100 Hz a window is 882 samples. The minimum of 1 keeps the read buffer from being empty at
// a zero rate.
int WindowSamples(int rate) { return std::max(1, static_cast<int>(static_cast<float>(rate) * CustomRecorder::WindowSeconds)); }

}  // namespace

int CustomRecorder::getMinSampleRate() {
  int lo = 0, hi = 0;
  engine::Microphone::GetSupportedSampleRates(lo, hi);
  return lo;
}

int CustomRecorder::getMaxSampleRate() {
  int lo = 0, hi = 0;
  engine::Microphone::GetSupportedSampleRates(lo, hi);
  return hi;
}

void CustomRecorder::requestRecordingPermission() {
  Session& s = Current();
  if (engine::Permissions::HasUserAuthorizedPermission(Permission)) {
    s.permission = 1;
    return;
  }
  // Reset before asking, so that a poller does not take an earlier answer for the new one.
  s.permission = 0;
  engine::Permissions::RequestUserPermission(Permission, [&s] { s.permission = 1; }, [&s] { s.permission = -1; });
}

int CustomRecorder::checkPermissionResult() { return Current().permission; }

bool CustomRecorder::startRecording(int durationSeconds, int sampleRate) {
  Session& s = Current();
  {
    std::lock_guard lock(s.mutex);
    s.recorded.clear();
    s.speaking = false;
    s.sampleRate = sampleRate;
    // 8 seconds at 44100 Hz allow 352800 samples. Raising both factors to at least 1 keeps a
    // negative value from becoming a huge size_t.
    s.maxSamples = static_cast<size_t>(std::max(1, durationSeconds)) * static_cast<size_t>(std::max(1, sampleRate));
  }
  return sampleRate > 0 && engine::Microphone::Start(sampleRate);
}

void CustomRecorder::waitForUserToStart(float volume) {
  Session& s = Current();
  int rate = 0;
  {
    std::lock_guard lock(s.mutex);
    rate = s.sampleRate;
  }
  const int window = WindowSamples(rate);
  const size_t keep = static_cast<size_t>(static_cast<float>(rate) * PreRollSeconds);
  std::vector<int16_t> buffer(static_cast<size_t>(window));
  std::deque<int16_t> preRoll;
  for (;;) {
    const int n = engine::Microphone::Read(buffer);
    if (n <= 0) throw std::runtime_error("CustomRecorder: the capture ended before the child spoke");
    if (Peak(buffer.data(), n) >= volume) {
      std::lock_guard lock(s.mutex);
      // The pre-roll goes in before the loud window, in the order it was heard, so a soft
      // beginning of the first word is kept.
      s.recorded.assign(preRoll.begin(), preRoll.end());
      s.recorded.insert(s.recorded.end(), buffer.begin(), buffer.begin() + n);
      s.speaking = true;
      return;
    }
    preRoll.insert(preRoll.end(), buffer.begin(), buffer.begin() + n);
    while (preRoll.size() > keep) preRoll.pop_front();
  }
}

void CustomRecorder::waitForUserToStop(float volume) {
  Session& s = Current();
  int rate = 0;
  size_t limit = 0;
  {
    std::lock_guard lock(s.mutex);
    if (!s.speaking) return;
    rate = s.sampleRate;
    limit = s.maxSamples;
  }
  const int window = WindowSamples(rate);
  const size_t silenceToStop = static_cast<size_t>(static_cast<float>(rate) * SilenceToStopSeconds);
  std::vector<int16_t> buffer(static_cast<size_t>(window));
  size_t quiet = 0;
  for (;;) {
    {
      std::lock_guard lock(s.mutex);
      // Checked before the next read, so the last window may have overshot the limit; the resize
      // cuts off the excess.
      if (s.recorded.size() >= limit) {
        s.recorded.resize(limit);
        return;
      }
    }
    const int n = engine::Microphone::Read(buffer);
    if (n <= 0) return;  // the capture has ended
    {
      std::lock_guard lock(s.mutex);
      s.recorded.insert(s.recorded.end(), buffer.begin(), buffer.begin() + n);
    }
    // Counts quiet samples in a row, and one window at or above the volume starts the count again.
    // At 44100 Hz, 26460 samples are needed, which is 30 full windows. The quiet tail stays in the
    // recording.
    quiet = Peak(buffer.data(), n) < volume ? quiet + static_cast<size_t>(n) : 0;
    if (quiet >= silenceToStop) return;
  }
}

std::optional<std::vector<int16_t>> CustomRecorder::convertRecordedDataInt16() {
  Session& s = Current();
  std::lock_guard lock(s.mutex);
  if (s.recorded.empty()) return std::nullopt;
  return s.recorded;
}

std::optional<std::vector<float>> CustomRecorder::convertRecordedDataFloat() {
  // Takes the lock inside this call and gets a copy, so the conversion below runs without holding
  // the mutex.
  auto samples = convertRecordedDataInt16();
  if (!samples) return std::nullopt;
  std::vector<float> out(samples->size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>((*samples)[i]) / 32767.0f;
  return out;
}

void CustomRecorder::releaseResources() {
  // Released before the lock is taken, so that a wait blocked in Read can return.
  engine::Microphone::Release();
  Session& s = Current();
  std::lock_guard lock(s.mutex);
  s.recorded.clear();
  // clear() alone would keep the buffer's memory allocated.
  s.recorded.shrink_to_fit();
  s.speaking = false;
}

}  // namespace VTMagicPaintings
