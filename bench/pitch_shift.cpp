// The talking animal's voice pass over its longest recording (8 s at 44100 Hz): the pass as the recorder
// thread runs it (16-bit samples in chunks of 6720, drained after each, normalised to floats) against the
// same SoundTouch settings driven directly in the same chunks.

#include <benchmark/benchmark.h>

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/support/Compare.h"
#include "engine/core/Log.h"
#include "painting/magicpaintings/voice/NativeMicrophone.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSamples = 8 * kRate;

std::vector<int16_t> Voice() {
  std::vector<int16_t> s(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[i] = static_cast<int16_t>(9000 * std::sin(2 * 3.14159265f * 180 * t) + 3000 * std::sin(2 * 3.14159265f * 760 * t));
  }
  return s;
}

void BM_VoicePass8s(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const std::vector<int16_t> voice = Voice();
  for (auto _ : state) benchmark::DoNotOptimize(VTMagicPaintings::NativeMicrophone::RunSoundTouch(voice, kRate, 5, 10));
}
BENCHMARK(BM_VoicePass8s)->Unit(benchmark::kMillisecond);

// The best use of the library for the same work: the 16-bit samples converted into a float buffer chunk by
// chunk (SoundTouch runs several times slower fed 8 s at once), drained after each put, then raised to
// the peak as the pass does. Checked to give as many samples as the pass.
std::vector<float> SoundTouchChunked(const std::vector<int16_t>& voice) {
  constexpr size_t kChunk = 6720;
  soundtouch::SoundTouch st;
  st.setSampleRate(kRate);
  st.setChannels(1);
  st.setRateChange(1);
  st.setPitchSemiTones(5.0);
  st.setTempoChange(10.0);
  st.setSetting(SETTING_USE_QUICKSEEK, 1);
  st.setSetting(SETTING_USE_AA_FILTER, 0);
  st.setSetting(SETTING_SEQUENCE_MS, 40);
  st.setSetting(SETTING_SEEKWINDOW_MS, 15);
  st.setSetting(SETTING_OVERLAP_MS, 8);
  std::vector<float> chunk(kChunk), out;
  out.reserve(voice.size());
  auto drain = [&] {
    for (;;) {
      const size_t at = out.size();
      out.resize(at + kChunk);
      const unsigned got = st.receiveSamples(out.data() + at, static_cast<unsigned>(kChunk));
      out.resize(at + got);
      if (got == 0) break;
    }
  };
  for (size_t offset = 0; offset < voice.size(); offset += kChunk) {
    const size_t n = std::min(kChunk, voice.size() - offset);
    for (size_t i = 0; i < n; ++i) chunk[i] = voice[offset + i] / 32768.0f;
    st.putSamples(chunk.data(), static_cast<unsigned>(n));
    drain();
  }
  st.flush();
  drain();
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  if (peak > 0 && peak < VTMagicPaintings::NativeMicrophone::NORMALIZE_RECORDINGS_BELOW)
    for (float& v : out) v /= peak;
  return out;
}

void BM_SoundTouchChunked8s(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  const std::vector<int16_t> voice = Voice();
  const size_t expected = VTMagicPaintings::NativeMicrophone::RunSoundTouch(voice, kRate, 5, 10).size();
  if (SoundTouchChunked(voice).size() != expected) state.SkipWithError("the chunked pass gives another length");
  for (auto _ : state) benchmark::DoNotOptimize(SoundTouchChunked(voice));
}
BENCHMARK(BM_SoundTouchChunked8s)->Unit(benchmark::kMillisecond);

BENCH_COMPARE("BM_VoicePass8s", "BM_SoundTouchChunked8s");

}  // namespace
