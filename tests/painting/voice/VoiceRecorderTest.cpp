// The voice recorder on the engine's microphone (a test buffer as the source) and a real recorder thread:
// the sample rate chosen from what the microphone reports, a whole recording from the child's first word
// to the processed clip, a second recording without a stop, a refused second start, and a child who never
// speaks, whose recording ends only when it is stopped.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Microphone.h"
#include "engine/device/system/Permissions.h"
#include "painting/magicpaintings/voice/CustomRecorder.h"
#include "painting/magicpaintings/voice/MicRecorder2.h"
#include "painting/magicpaintings/voice/MicrophoneState.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using namespace VTMagicPaintings;
using Step = MicrophoneState::ProcessingStep;

constexpr int kRate = 16000;

// Silence, then a tone at half of full scale, then silence again.
std::vector<int16_t> Speech(float before, float speaking, float after) {
  std::vector<int16_t> s(static_cast<size_t>((before + speaking + after) * kRate), 0);
  const size_t from = static_cast<size_t>(before * kRate), to = from + static_cast<size_t>(speaking * kRate);
  for (size_t i = from; i < to; ++i)
    s[i] = static_cast<int16_t>(16384 * std::sin(2 * 3.14159265f * 300.0f * static_cast<float>(i) / kRate));
  return s;
}

struct Owner : NativeMicrophone::UserMicrophoneNotifications {
  std::vector<std::string> heard;
  void UserStartedSpeaking() override { heard.push_back("started"); }
  void OnUserStoppedSpeaking() override { heard.push_back("stopped"); }
  void NativeCodeCrashed() override { heard.push_back("crashed"); }
};

class VoiceRecorderTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Permissions::SetGranted(CustomRecorder::Permission, true);
    m_recorder = engine::SceneObject::Create("Animal")->AddComponent<MicRecorder2>();
  }
  void TearDown() override {
    NativeMicrophone::StopRecording();
    engine::Microphone::ClearTestSamples();
    EngineFixture::TearDown();
  }
  // Ticks until `done` holds; the recorder thread works in real time beside the virtual clock (the
  // bound, about a minute, only catches a hung thread).
  template <class F>
  bool TickUntil(F done) {
    for (int i = 0; i < 30000 && !done(); ++i) {
      TickFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  void Record(Owner& owner) {
    m_recorder->StartCoroutine(m_recorder->RecordUserVoice(0.05f, 0.05f, 0, 0, &owner));
  }

  MicRecorder2* m_recorder = nullptr;
};

TEST_F(VoiceRecorderTest, TheRateFollowsWhatTheMicrophoneReports) {
  struct Case {
    int sourceRate;  // 0: no source
    int recordsAt;
  };
  for (const Case& c : {Case{0, 44100}, Case{48000, 44100}, Case{16000, 16000}}) {
    SCOPED_TRACE(c.sourceRate);
    if (c.sourceRate)
      engine::Microphone::SetTestSamples(std::vector<int16_t>(100, 0), c.sourceRate);
    else
      engine::Microphone::ClearTestSamples();
    m_recorder->Initialize();
    EXPECT_EQ(m_recorder->SampleRate(), c.recordsAt);
  }
}

TEST_F(VoiceRecorderTest, ARecordingRunsFromTheFirstWordToAProcessedClip) {
  engine::Microphone::SetTestSamples(Speech(0.5f, 1.0f, 1.0f), kRate);
  m_recorder->Initialize();
  Owner owner;
  Record(owner);
  ASSERT_TRUE(TickUntil([&] { return m_recorder->RecordedClip != nullptr; }));
  EXPECT_EQ(owner.heard, (std::vector<std::string>{"started", "stopped"}));
  EXPECT_EQ(NativeMicrophone::State().m_processingStep.load(), Step::SamplesReady);
  EXPECT_FALSE(NativeMicrophone::IsRecording());

  const auto& clip = *m_recorder->RecordedClip;
  EXPECT_EQ(clip.name, "PROCESSED_CLIP");
  EXPECT_EQ(clip.Channels(), 1);
  EXPECT_EQ(clip.Frequency(), kRate);
  // 0.3 s before the first word, the word, 0.6 s of silence to end it; played 1 % faster.
  EXPECT_NEAR(clip.Length(), (0.3f + 1.0f + 0.6f) / 1.01f, 0.05f);
  float peak = 0;
  for (float s : clip.Data()) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 1.0f, 1e-5f) << "half of full scale comes back amplified";

  // The next recording needs no stop in between.
  engine::Microphone::SetTestSamples(Speech(0.1f, 0.5f, 1.0f), kRate);
  auto first = m_recorder->RecordedClip;
  Owner again;
  Record(again);
  ASSERT_TRUE(TickUntil([&] { return m_recorder->RecordedClip != first && m_recorder->RecordedClip; }));
  EXPECT_NEAR(m_recorder->RecordedClip->Length(), (0.1f + 0.5f + 0.6f) / 1.01f, 0.05f);
}

TEST_F(VoiceRecorderTest, AChildWhoNeverSpeaksIsRecordedUntilTheRecordingIsStopped) {
  // A second start while a recording runs is refused (the source stays open, so the recording is still
  // running, whatever its thread has read by then).
  engine::Microphone::SetTestSamples(std::vector<int16_t>(kRate, 0), kRate, true);
  ASSERT_TRUE(NativeMicrophone::StartRecording(8, kRate, 0.05f, 0.05f, 0, 0));
  EXPECT_TRUE(NativeMicrophone::IsRecording());
  EXPECT_FALSE(NativeMicrophone::StartRecording(8, kRate, 0.05f, 0.05f, 0, 0));
  NativeMicrophone::StopRecording();
  ClearLogged();

  engine::Microphone::SetTestSamples(std::vector<int16_t>(kRate, 0), kRate);
  m_recorder->Initialize();
  Owner owner;
  Record(owner);
  // The capture runs out without speech: the recorder class fails on its thread, the flag clears, and
  // the waiting task keeps polling.
  ASSERT_TRUE(TickUntil([] {
    return NativeMicrophone::State().m_backgroundThread.joinable() && !NativeMicrophone::IsRecording();
  }));
  TickSeconds(1.0f);
  EXPECT_TRUE(owner.heard.empty());
  EXPECT_EQ(NativeMicrophone::State().m_processingStep.load(), Step::Initializing);
  EXPECT_EQ(m_recorder->RecordedClip, nullptr);

  // The stop gathers the finished thread, so its log lines are all in.
  NativeMicrophone::StopRecording();
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 2);
  EXPECT_EQ(NativeMicrophone::State().m_processingStep.load(), Step::Deactivated);
  EXPECT_EQ(NativeMicrophone::RecordedSamples(), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "background thread already finished"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "releaseResources"), 2);
}

}  // namespace
}  // namespace vta::test
