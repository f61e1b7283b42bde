/*
 * Runs whole recordings through a SoundTouch processor held behind a private struct. RunPass shows
 * the order of calls: initializeSoundTouch creates the processor, setupSoundParameters tunes it,
 * and processLoop feeds the input in chunks and collects the output as it appears. The sample type
 * is chosen at compile time, so float samples pass through unchanged while 16-bit ones are scaled
 * on the way in and rounded and clamped on the way out. Each run builds its own processor, so no
 * sound carries over from one recording to the next.
 */
#include "painting/magicpaintings/voice/SoundTouchProgram.h"

#include <SoundTouch.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "engine/core/Log.h"

namespace VTMagicPaintings {

namespace {

using Clock = std::chrono::steady_clock;
using Sample = soundtouch::SAMPLETYPE;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <class T, class TLong>
Sample ToProcessor(T value) {
  if constexpr (std::is_same_v<T, Sample>) {
    return value;
  } else {
    // Divides by 32768 so that the whole 16-bit range fits -1 to 1: -32768 becomes -1.0 and 16384
    // becomes 0.5.
    return static_cast<Sample>(value) / static_cast<Sample>(32768);
  }
}

template <class T, class TLong>
T FromProcessor(Sample value) {
  if constexpr (std::is_same_v<T, Sample>) {
    return value;
  } else {
    // The wider type holds what does not fit T: 1.0 scales to 32768 and is clamped to 32767, where
    // a direct cast to 16 bits could wrap to a negative sample.
    const TLong scaled = static_cast<TLong>(std::lround(value * 32768.0f));
    return static_cast<T>(std::clamp<TLong>(scaled, -32768, 32767));
  }
}

}  // namespace

// The library's type appears only in this source, so the header needs no SoundTouch include. The
// constructor and destructor are defined below it because unique_ptr needs the complete type to
// delete it.
template <class T, class TLong>
struct SoundTouchUtility<T, TLong>::Processor {
  soundtouch::SoundTouch soundTouch;
};

template <class T, class TLong>
SoundTouchUtility<T, TLong>::SoundTouchUtility() = default;
template <class T, class TLong>
SoundTouchUtility<T, TLong>::~SoundTouchUtility() = default;

template <class T, class TLong>
void SoundTouchUtility<T, TLong>::initializeSoundTouch(int audioFrequency, int audioChannels) {
  // Replaces any earlier processor along with its settings, so setupSoundParameters has to come
  // after this call. Rate and channel count are raised to at least 1.
  m_soundTouch = std::make_unique<Processor>();
  m_soundTouch->soundTouch.setSampleRate(static_cast<unsigned>(std::max(1, audioFrequency)));
  m_soundTouch->soundTouch.setChannels(static_cast<unsigned>(std::max(1, audioChannels)));
}

template <class T, class TLong>
void SoundTouchUtility<T, TLong>::setupSoundParameters(float pitchDelta, float ratePercentage) {
  // Without an earlier initialise the pass assumes 44100 Hz mono.
  if (!m_soundTouch) initializeSoundTouch(44100, 1);
  soundtouch::SoundTouch& st = m_soundTouch->soundTouch;
  st.setRateChange(1);
  st.setPitchSemiTones(static_cast<double>(pitchDelta));
  st.setTempoChange(static_cast<double>(ratePercentage));
  st.setSetting(SETTING_USE_QUICKSEEK, 1);
  st.setSetting(SETTING_USE_AA_FILTER, 0);
  st.setSetting(SETTING_SEQUENCE_MS, 40);
  st.setSetting(SETTING_SEEKWINDOW_MS, 15);
  st.setSetting(SETTING_OVERLAP_MS, 8);
}

template <class T, class TLong>
void SoundTouchUtility<T, TLong>::processLoop(const std::vector<T>* in, int channels, std::vector<T>* out) {
  m_putSizes.clear();
  if (!in || !out) return;
  if (!m_soundTouch) initializeSoundTouch(44100, channels);
  channels = std::max(1, channels);
  soundtouch::SoundTouch& st = m_soundTouch->soundTouch;
  std::vector<Sample> buffer(BufferSize);
  Clock::duration writes{}, reads{}, listWrites{};
  // SoundTouch counts frames, one sample per channel, while the buffer counts samples: 6720
  // samples are 6720 mono frames or 3360 stereo frames.
  const int framesPerReceive = BufferSize / channels;

  auto drain = [&] {
    for (;;) {
      const auto r0 = Clock::now();
      // The buffer can be reused for output because putSamples has already copied the input into
      // the processor.
      const unsigned received = st.receiveSamples(buffer.data(), static_cast<unsigned>(framesPerReceive));
      const auto r1 = Clock::now();
      reads += r1 - r0;
      // Zero frames means that the processor needs more input or, after the flush, that it is
      // empty.
      if (received == 0) break;
      const size_t n = static_cast<size_t>(received) * channels;
      for (size_t i = 0; i < n; ++i) out->push_back(FromProcessor<T, TLong>(buffer[i]));
      listWrites += Clock::now() - r1;
    }
  };

  out->reserve(out->size() + in->size() + buffer.size());  // the pass gives about as many samples as it takes
  size_t remaining = in->size(), offset = 0;
  while (remaining > 0) {
    // A mono input of 15000 samples goes in as 6720, 6720 and 1560. An empty input skips the loop.
    const size_t n = std::min<size_t>(BufferSize, remaining);
    const auto w0 = Clock::now();
    for (size_t i = 0; i < n; ++i) buffer[i] = ToProcessor<T, TLong>((*in)[offset + i]);
    st.putSamples(buffer.data(), static_cast<unsigned>(n / channels));
    writes += Clock::now() - w0;
    m_putSizes.push_back(static_cast<int>(n));
    offset += n;
    remaining -= n;
    drain();
  }
  // The processor holds back samples until it has a full sequence; without the flush the end of
  // the recording would be lost.
  st.flush();
  drain();
  char line[160];
  std::snprintf(line, sizeof line, "SOUNDTOUCH elapsed times: writes => %.5f   reads => %.5f   listWrites => %.5f",
                Seconds(writes), Seconds(reads), Seconds(listWrites));
  engine::Log::Info(line);
}

// The member templates are defined only in this source, so a further sample type needs its own
// line here or it will not link.
template class SoundTouchUtility<int16_t, int32_t>;
template class SoundTouchUtility<float, double>;

namespace {

template <class T, class TLong>
std::vector<T> RunPass(const std::vector<T>& samples, int frequency, int channels, float pitchDelta, float ratePercentage) {
  SoundTouchUtility<T, TLong> utility;
  utility.initializeSoundTouch(frequency, channels);
  utility.setupSoundParameters(pitchDelta, ratePercentage);
  std::vector<T> out;
  utility.processLoop(&samples, channels, &out);
  return out;
}

}  // namespace

std::vector<int16_t> SoundTouchProgram::RunSoundTouchInt16(const std::vector<int16_t>& samples, int frequency,
                                                           int channels, float pitchDelta, float ratePercentage) {
  return RunPass<int16_t, int32_t>(samples, frequency, channels, pitchDelta, ratePercentage);
}

std::vector<float> SoundTouchProgram::RunSoundTouchFloat(const std::vector<float>& samples, int frequency, int channels,
                                                         float pitchDelta, float ratePercentage) {
  return RunPass<float, double>(samples, frequency, channels, pitchDelta, ratePercentage);
}

}  // namespace VTMagicPaintings
