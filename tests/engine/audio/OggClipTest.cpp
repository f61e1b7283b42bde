// Compressed sound: OGG/Vorbis clips written by libsndfile in the test and decoded by AudioClip, from a
// file and from bytes, and a truncated stream that must fail cleanly.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <numbers>

#include "engine/io/Files.h"
#include "engine/audio/AudioClip.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

constexpr int kRate = 16000;
constexpr int kFrames = kRate / 2;
constexpr float kToneHz = 440.0f;

float Tone(int frame) { return 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * kToneHz * frame / kRate); }

// A mono OGG/Vorbis half second of a 440 Hz tone at half amplitude.
bool WriteToneOgg(const std::string& path) {
  SF_INFO info{};
  info.channels = 1;
  info.samplerate = kRate;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!sf) return false;
  std::vector<float> data(kFrames);
  for (int i = 0; i < kFrames; ++i) data[static_cast<size_t>(i)] = Tone(i);
  sf_writef_float(sf, data.data(), kFrames);
  sf_close(sf);
  return true;
}

// Root mean square of the clip's first channel over its middle half (away from the codec's edges).
float MiddleRms(const AudioClip& clip) {
  double sum = 0;
  int n = 0;
  for (int i = clip.Samples() / 4; i < clip.Samples() * 3 / 4; ++i, ++n) sum += clip.SampleAt(i, 0) * clip.SampleAt(i, 0);
  return n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
}

class OggClipTest : public vta::test::EngineFixture {};

TEST_F(OggClipTest, VorbisFilesDecodeFromDiskAndFromBytes) {
  const std::string path = Files::Combine(DataDir(), "tone.ogg");
  ASSERT_TRUE(WriteToneOgg(path)) << sf_strerror(nullptr);

  std::string error;
  auto fromFile = AudioClip::LoadFromFile(path, &error);
  ASSERT_NE(fromFile, nullptr) << error;
  std::vector<uint8_t> bytes = Files::ReadBytes(path).value_or(std::vector<uint8_t>{});
  auto fromBytes = AudioClip::Decode(bytes, "tone", &error);
  ASSERT_NE(fromBytes, nullptr) << error;

  for (const AudioClip* clip : {fromFile.get(), fromBytes.get()}) {
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), kRate);
    EXPECT_NEAR(clip->Samples(), kFrames, kRate / 100);
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2); lossy coding keeps it close.
    EXPECT_NEAR(MiddleRms(*clip), 0.5f / std::sqrt(2.0f), 0.03f);
  }
  // Same decoder, same samples, whichever way the data arrived.
  EXPECT_EQ(fromFile->Samples(), fromBytes->Samples());
  EXPECT_FLOAT_EQ(fromFile->SampleAt(kFrames / 2, 0), fromBytes->SampleAt(kFrames / 2, 0));
}

TEST_F(OggClipTest, AStreamCutAfterItsHeadersIsRefusedOrShort) {
  const std::string path = Files::Combine(DataDir(), "tone.ogg");
  ASSERT_TRUE(WriteToneOgg(path)) << sf_strerror(nullptr);
  std::vector<uint8_t> bytes = Files::ReadBytes(path).value_or(std::vector<uint8_t>{});
  ASSERT_GT(bytes.size(), 64u);

  for (size_t keep : {size_t{40}, bytes.size() / 2}) {
    SCOPED_TRACE(keep);
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
    std::string error;
    auto clip = AudioClip::Decode(cut, "cut", &error);
    // A download cut short never crashes: either a clear refusal or the part that arrived.
    if (clip) EXPECT_LT(clip->Samples(), kFrames);
    else EXPECT_FALSE(error.empty());
  }
}

}  // namespace
