// The talking animal's pitch and tempo pass through the real SoundTouch library: chunking of the input,
// the fixed 1 % rate change, pitch and tempo changes measured on a tone, and the normalisation of quiet
// results; empty and silent recordings.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "painting/magicpaintings/voice/NativeMicrophone.h"
#include "painting/magicpaintings/voice/SoundTouchProgram.h"

namespace VTMagicPaintings {
namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979323846f;

std::vector<int16_t> Tone(float hz, float seconds, int16_t amplitude) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * kPi * hz * static_cast<float>(i) / kRate)));
  return s;
}

// Rising zero crossings a second over the middle half of the samples (clear of the ends' ramps).
template <class T>
double Frequency(const std::vector<T>& s) {
  const size_t from = s.size() / 4, to = s.size() * 3 / 4;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings * static_cast<double>(kRate) / static_cast<double>(to - from);
}

TEST(PitchPassTest, InputGoesInChunksOfAtMost6720Samples) {
  const std::vector<int16_t> input = Tone(300, 10000.0f / kRate, 8000);
  ASSERT_EQ(input.size(), 10000u);
  SoundTouchUtility<int16_t, int32_t> pass;
  pass.initializeSoundTouch(kRate, 1);
  pass.setupSoundParameters(0, 0);
  std::vector<int16_t> out;
  pass.processLoop(&input, 1, &out);
  EXPECT_EQ(pass.PutSizes(), (std::vector<int>{6720, 3280}));
  EXPECT_FALSE(out.empty());
  // Absent lists: nothing happens.
  pass.processLoop(nullptr, 1, &out);
  EXPECT_TRUE(pass.PutSizes().empty());
}

TEST(PitchPassTest, PitchAndTempoChangeAsAskedOnTopOfTheOnePercentRate) {
  struct Case {
    float pitch, tempo;
    double frequencyRatio, lengthRatio;
  };
  const Case cases[] = {
      {0, 0, 1.01, 1 / 1.01},            // the fixed rate change: 1 % higher and faster
      {12, 0, 2.02, 1 / 1.01},           // an octave up, same length
      {0, 50, 1.01, 1 / (1.5 * 1.01)},   // half again as fast, same pitch
      {-5, 0, 1.01 * std::pow(2.0, -5.0 / 12), 1 / 1.01},
  };
  const std::vector<int16_t> input = Tone(220, 2.0f, 12000);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " tempo " << c.tempo);
    const std::vector<int16_t> out = SoundTouchProgram::RunSoundTouchInt16(input, kRate, 1, c.pitch, c.tempo);
    EXPECT_NEAR(Frequency(out) / Frequency(input), c.frequencyRatio, 0.02 * c.frequencyRatio);
    EXPECT_NEAR(static_cast<double>(out.size()) / input.size(), c.lengthRatio, 0.03);
  }
}

TEST(PitchPassTest, QuietResultsAreAmplifiedToFullScaleAndLoudOnesOnlyConverted) {
  // Loudest 16384: amplified until the loudest output sample reads 1.
  const std::vector<float> quiet = NativeMicrophone::RunSoundTouch(Tone(220, 1.0f, 16384), kRate, 3, 10);
  float peak = 0;
  for (float s : quiet) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 1.0f, 1e-6f);

  // Loudest 30000 (above 0.8 of full scale): only converted, sample for sample.
  const std::vector<int16_t> loud = Tone(220, 1.0f, 30000);
  const std::vector<int16_t> raw = SoundTouchProgram::RunSoundTouchInt16(loud, kRate, 1, 3, 10);
  const std::vector<float> converted = NativeMicrophone::RunSoundTouch(loud, kRate, 3, 10);
  ASSERT_EQ(converted.size(), raw.size());
  for (size_t i = 0; i < raw.size(); i += 97) EXPECT_FLOAT_EQ(converted[i], raw[i] / 32767.0f) << i;

  // The float form normalises the same way.
  std::vector<float> floats(loud.size());
  for (size_t i = 0; i < loud.size(); ++i) floats[i] = loud[i] / 65534.0f;  // loudest about 0.46
  const std::vector<float> floatOut = NativeMicrophone::RunSoundTouch(floats, kRate, 0, 0);
  peak = 0;
  for (float s : floatOut) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 1.0f, 1e-5f);
}

TEST(PitchPassTest, EmptyAndSilentRecordings) {
  EXPECT_TRUE(NativeMicrophone::RunSoundTouch(std::vector<int16_t>{}, kRate, 0, 0).empty());
  EXPECT_TRUE(SoundTouchProgram::RunSoundTouchFloat({}, kRate, 1, 0, 0).empty());
  // Silence has no peak to divide by: it stays silence.
  const std::vector<float> silent = NativeMicrophone::RunSoundTouch(std::vector<int16_t>(8000, 0), kRate, 4, 0);
  ASSERT_FALSE(silent.empty());
  for (float s : silent) ASSERT_EQ(s, 0.0f);
}

}  // namespace
}  // namespace VTMagicPaintings
