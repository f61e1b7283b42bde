// The microphone fed from a WAV file and from a test buffer, read by a recorder thread.

#include <gtest/gtest.h>

#include <thread>

#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Microphone.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class MicrophoneTest : public vta::test::EngineFixture {
 protected:
  // Reads on a thread of its own in chunks until the microphone has nothing more.
  static std::vector<int16_t> ReadAllOnRecorderThread(size_t chunk) {
    // The recorder thread fills this vector by reference, so it may be read only after the join.
    // The loop ends at the first read that returns 0.
    std::vector<int16_t> all;
    std::thread recorder([&] {
      std::vector<int16_t> buffer(chunk);
      while (int n = Microphone::Read(buffer)) all.insert(all.end(), buffer.begin(), buffer.begin() + n);
    });
    recorder.join();
    return all;
  }
};

TEST_F(MicrophoneTest, AWavFileIsReadInOrderOnTheRecorderThread) {
  const int frames = 5000;
  auto clip = AudioClip::Create("voice", frames, 1, 16000);
  std::vector<float> data(frames);
  // The values run from -1000/1024 to 1000/1024. As 37 and 2001 share no factor, a value returns
  // only after 2001 samples, so a lost or swapped sample shows up.
  for (int i = 0; i < frames; ++i) data[i] = static_cast<float>((i * 37) % 2001 - 1000) / 1024.0f;
  clip->SetData(data, 0);
  const std::string path = DataDir() + "/voice.wav";
  Files::WriteBytes(path, clip->EncodeToWav());
  Settings::Set("microphone.file", path);

  int minRate = 0, maxRate = 0;
  Microphone::GetSupportedSampleRates(minRate, maxRate);
  EXPECT_EQ(minRate, 16000);
  EXPECT_EQ(maxRate, 16000);
  ASSERT_TRUE(Microphone::Start(16000)) << Microphone::LastError();
  EXPECT_TRUE(Microphone::IsRecording());
  // 333 does not divide 5000: 15 chunks make 4995, so the last 5 samples test a partly filled
  // buffer.
  const std::vector<int16_t> got = ReadAllOnRecorderThread(333);
  ASSERT_EQ(got.size(), static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) ASSERT_NEAR(got[i], data[i] * 32767.0f, 2.0f) << "sample " << i;

  // At half the rate every second sample comes, still in order.
  ASSERT_TRUE(Microphone::Start(8000));
  // Starting again goes back to the beginning of the file, although the first pass had read it to
  // the end.
  const std::vector<int16_t> half = ReadAllOnRecorderThread(1000);
  ASSERT_EQ(half.size(), static_cast<size_t>(frames / 2));
  for (int i = 0; i < frames / 2; ++i) ASSERT_NEAR(half[i], data[i * 2] * 32767.0f, 2.0f) << "sample " << i;
  Microphone::Release();
  EXPECT_FALSE(Microphone::IsRecording());
  std::vector<int16_t> none(10);
  EXPECT_EQ(Microphone::Read(none), 0);
}

TEST_F(MicrophoneTest, ATestBufferComesOutWholeAndOnlyOnce) {
  std::vector<int16_t> samples(1200);
  // The subtraction wraps in size_t, and the cast to 16 bits brings back the signed value: sample
  // 0 is -6000 and sample 1199 is 7189.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 11 - 6000);
  Microphone::SetTestSamples(samples, 22050);
  int minRate = 0, maxRate = 0;
  Microphone::GetSupportedSampleRates(minRate, maxRate);
  EXPECT_EQ(maxRate, 22050);
  ASSERT_TRUE(Microphone::Start(22050));
  EXPECT_EQ(ReadAllOnRecorderThread(500), samples);
  // A source that has been read out stays empty until the next Start.
  EXPECT_TRUE(ReadAllOnRecorderThread(500).empty());
  // The samples are static state of the microphone and would otherwise still be there for a later
  // test that expects no source.
  Microphone::ClearTestSamples();
}

TEST_F(MicrophoneTest, NoSourceOrABadFileFailsToStartWithAReason) {
  // Starting from -1 shows that the call itself writes the zeros.
  int minRate = -1, maxRate = -1;
  Microphone::GetSupportedSampleRates(minRate, maxRate);
  EXPECT_EQ(minRate, 0);
  EXPECT_EQ(maxRate, 0);
  EXPECT_FALSE(Microphone::Start(44100));
  EXPECT_EQ(Microphone::LastError(), "No microphone");

  const std::string path = DataDir() + "/broken.wav";
  Files::WriteText(path, "RIFF not really");
  Settings::Set("microphone.file", path);
  EXPECT_FALSE(Microphone::Start(44100));
  EXPECT_NE(Microphone::LastError().find("broken.wav"), std::string::npos);
  EXPECT_FALSE(Microphone::IsRecording());
}

}  // namespace
