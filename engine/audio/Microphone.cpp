/*
 * Feeds a reader thread mono 16-bit samples from one process-wide queue, which Start fills in one
 * go from a buffer or file, or which SDL's callback fills piece by piece from a live device. Start
 * first releases the previous capture, then picks a source and sets the flags that tell Read
 * whether to wait for more. Read drains the queue and sleeps on the condition variable while it is
 * empty. A release closes the device, ends the source and wakes the reader. One mutex guards the
 * queue and flags, and it must not be held while the device is closed.
 */
#include "engine/audio/Microphone.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/io/Settings.h"
#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

struct TestBuffer {
  std::vector<int16_t> samples;
  int rate = 0;
  bool staysOpen = false;
};

struct MicState {
  std::mutex lock;
  std::condition_variable arrived;
  std::deque<int16_t> captured;
  // Stays true after a file or finite buffer has been drained; a release turns it off.
  bool recording = false;
  bool sourceEnded = false;  // nothing more will be captured
  std::string error;
  std::optional<TestBuffer> test;
  SDL_AudioDeviceID device = 0;
};

// The capture device is the process's; what a run set up on it ends with the engine (EndWithEngine).
MicState& Device() {
  static MicState s;
  return s;
}

// The id is taken out under the lock, so a later call finds 0 and does not close the device twice.
// The close itself must run unlocked: it waits for OnCaptured, which needs the same lock, and
// would otherwise deadlock.
void ReleaseDevice(MicState& m) {
  SDL_AudioDeviceID device = 0;
  {
    std::lock_guard guard(m.lock);
    device = m.device;
    m.device = 0;
  }
  if (device != 0) SDL_CloseAudioDevice(device);  // waits for a running callback; outside the lock
  {
    // Cleared only after the close, when no callback can append to the queue any more.
    std::lock_guard guard(m.lock);
    m.recording = false;
    m.sourceEnded = true;
    m.captured.clear();
  }
  m.arrived.notify_all();
}

// Its destructor uses Device() rather than M(), which would ask for engine state while that state
// is being torn down.
struct EndWithEngine {
  ~EndWithEngine() {
    MicState& m = Device();
    ReleaseDevice(m);
    std::lock_guard guard(m.lock);
    m.test.reset();
    m.error.clear();
  }
};

// The way in for engine-side calls: asking for the state ties the clean-up to the current engine.
// The audio callback uses Device() instead and so needs no engine lookup on its thread.
MicState& M() {
  EngineState<EndWithEngine>();
  return Device();
}

// Mono samples of a decoded clip at `rate` (linear interpolation between the clip's frames).
std::vector<int16_t> ToMono16(const AudioClip& clip, int rate) {
  const int channels = clip.Channels();
  const int64_t frames = clip.Samples();
  // Source frames per output sample: a 48000 Hz clip asked for at 16000 gives 3, so 4800 frames
  // become 1600 samples.
  const double step = static_cast<double>(clip.Frequency()) / rate;
  const auto count = static_cast<int64_t>(std::floor(static_cast<double>(frames) / step));
  auto mono = [&](int64_t f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += clip.SampleAt(f, c);
    return sum / static_cast<float>(channels);
  };
  std::vector<int16_t> out;
  out.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto f = static_cast<int64_t>(at);
    const float t = static_cast<float>(at - static_cast<double>(f));
    // With a step of 0.5, output 1 falls at 0.5 and takes half of frame 0 and half of frame 1. The
    // last frame has no successor and is used as it is.
    const float v = f + 1 < frames ? mono(f) * (1 - t) + mono(f + 1) * t : mono(f);
    // The clamp keeps the scaled value within -32767..32767, so the cast to 16 bits cannot
    // overflow.
    out.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
  }
  return out;
}

// Runs on SDL's audio thread. The length is in bytes, so 2048 bytes are 1024 samples.
void SDLCALL OnCaptured(void*, Uint8* stream, int length) {
  MicState& m = Device();
  const auto* samples = reinterpret_cast<const int16_t*>(stream);
  {
    std::lock_guard guard(m.lock);
    m.captured.insert(m.captured.end(), samples, samples + length / 2);
  }
  m.arrived.notify_all();
}

bool OpenCaptureDevice(const std::string& name, int rate, std::string& error) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("No microphone: ") + SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = OnCaptured;
  SDL_AudioSpec have{};
  // The final 0 allows no deviation from the wanted format; SDL converts if the hardware differs,
  // so OnCaptured can rely on mono 16-bit samples at the asked rate.
  SDL_AudioDeviceID id =
      SDL_OpenAudioDevice(name == "default" ? nullptr : name.c_str(), 1, &want, &have, 0);
  if (id == 0) {
    error = std::string("No microphone: ") + SDL_GetError();
    return false;
  }
  M().device = id;
  // SDL opens devices paused; callbacks begin after this call.
  SDL_PauseAudioDevice(id, 0);
  return true;
}

}  // namespace

void Microphone::GetSupportedSampleRates(int& minRate, int& maxRate) {
  MicState& m = M();
  {
    std::lock_guard guard(m.lock);
    if (m.test) {
      minRate = maxRate = m.test->rate;
      return;
    }
  }
  const std::string file = Settings::GetString("microphone.file");
  if (!file.empty()) {
    auto clip = AudioClip::LoadFromFile(file);
    minRate = maxRate = clip ? clip->Frequency() : 0;
    return;
  }
  // A fixed range for a live device, given without opening it.
  const bool device = !Settings::GetString("microphone.device").empty();
  minRate = device ? 8000 : 0;
  maxRate = device ? 48000 : 0;
}

bool Microphone::Start(int sampleRate) {
  Release();
  MicState& m = M();
  std::string error;
  std::vector<int16_t> samples;
  bool live = false;
  std::optional<TestBuffer> test;
  {
    std::lock_guard guard(m.lock);
    // Copied under the lock so that the resampling below can run without holding it.
    test = m.test;
  }
  const std::string file = Settings::GetString("microphone.file");
  const std::string device = Settings::GetString("microphone.device");
  if (sampleRate < 1) {
    error = "Bad microphone sample rate " + std::to_string(sampleRate);
  } else if (test) {
    samples = test->samples;
    // A buffer already at the asked rate is passed on bit for bit; otherwise it goes through a
    // float clip, scaled by the same 32767 that ToMono16 multiplies by.
    if (test->rate != sampleRate) {
      auto clip = AudioClip::Create("microphone", std::max<int>(1, static_cast<int>(samples.size())), 1,
                                    std::max(1, test->rate));
      std::vector<float> data(samples.begin(), samples.end());
      for (float& v : data) v /= 32767.0f;
      if (!data.empty()) clip->SetData(data, 0);
      samples = samples.empty() ? samples : ToMono16(*clip, sampleRate);
    }
  } else if (!file.empty()) {
    std::string why;
    auto clip = AudioClip::LoadFromFile(file, &why);
    if (clip)
      samples = ToMono16(*clip, sampleRate);
    else
      error = "Cannot read microphone file " + file + ": " + why;
  } else if (!device.empty()) {
    live = OpenCaptureDevice(device, sampleRate, error);
  } else {
    error = "No microphone";
  }
  std::lock_guard guard(m.lock);
  m.error = error;
  // The release at the top left the queue empty and the source ended, so a Read after a failed
  // Start returns 0 instead of blocking.
  if (!error.empty()) return false;
  m.captured.assign(samples.begin(), samples.end());
  // A file or plain test buffer is complete already, so Read stops once it is drained. A live
  // device or an open test buffer makes Read wait for more.
  m.sourceEnded = !live && !(test && test->staysOpen);
  m.recording = true;
  return true;
}

bool Microphone::IsRecording() {
  std::lock_guard guard(M().lock);
  return M().recording;
}

// Asked for 1000 samples with 600 left in an ended source, it copies 600, finds the queue empty on
// the next round and returns 600. Samples still queued are handed out even when the source has
// ended.
int Microphone::Read(std::span<int16_t> samples) {
  MicState& m = M();
  std::unique_lock guard(m.lock);
  size_t written = 0;
  while (written < samples.size()) {
    // Waiting gives up the lock, which lets the callback append and a release get through.
    m.arrived.wait(guard, [&] { return !m.captured.empty() || m.sourceEnded || !m.recording; });
    if (m.captured.empty()) break;
    const size_t n = std::min(samples.size() - written, m.captured.size());
    std::copy_n(m.captured.begin(), n, samples.begin() + static_cast<std::ptrdiff_t>(written));
    m.captured.erase(m.captured.begin(), m.captured.begin() + static_cast<std::ptrdiff_t>(n));
    written += n;
  }
  return static_cast<int>(written);
}

void Microphone::Release() { ReleaseDevice(M()); }

std::string Microphone::LastError() {
  std::lock_guard guard(M().lock);
  return M().error;
}

void Microphone::SetTestSamples(std::vector<int16_t> samples, int sampleRate, bool staysOpen) {
  std::lock_guard guard(M().lock);
  M().test = TestBuffer{std::move(samples), sampleRate, staysOpen};
}

void Microphone::ClearTestSamples() {
  std::lock_guard guard(M().lock);
  M().test.reset();
}

}  // namespace engine
