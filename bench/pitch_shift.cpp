// The talking animal's voice pass over its longest recording (8 s at 44100 Hz): the pass as the recorder
// thread runs it (16-bit samples in chunks of 6720, drained after each, normalised to floats) against the
// same SoundTouch settings fed the whole recording as floats in one put.

#include <benchmark/benchmark.h>

#include <SoundTouch.h>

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

void BM_SoundTouchOnePut8s(benchmark::State& state) {
  const std::vector<int16_t> voice = Voice();
  std::vector<float> in(voice.size());
  for (size_t i = 0; i < in.size(); ++i) in[i] = voice[i] / 32768.0f;
  std::vector<float> out(in.size() * 2);
  for (auto _ : state) {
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
    st.putSamples(in.data(), static_cast<unsigned>(in.size()));
    st.flush();
    benchmark::DoNotOptimize(st.receiveSamples(out.data(), static_cast<unsigned>(out.size())));
  }
}
BENCHMARK(BM_SoundTouchOnePut8s)->Unit(benchmark::kMillisecond);

BENCH_COMPARE("BM_VoicePass8s", "BM_SoundTouchOnePut8s");

}  // namespace
