// The voice recorder on the engine's microphone (a test buffer as the source) and a real recorder thread:
// the sample rate chosen from what the microphone reports, a whole recording from the child's first word
// to the processed clip, a second recording without a stop, a refused second start, and recordings that
// cannot give a result (no microphone, a capture without speech), whose wait ends with the failure.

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

TEST_F(VoiceRecorderTest, ARefusedSecondStartChangesNothing) {
  // A second start while a recording runs is refused (the source stays open, so the recording is still
  // running, whatever its thread has read by then).
  engine::Microphone::SetTestSamples(std::vector<int16_t>(kRate, 0), kRate, true);
  ASSERT_TRUE(NativeMicrophone::StartRecording(8, kRate, 0.05f, 0.05f, 0, 0));
  EXPECT_TRUE(NativeMicrophone::IsRecording());
  EXPECT_FALSE(NativeMicrophone::StartRecording(8, kRate, 0.05f, 0.05f, 0, 0));
  EXPECT_TRUE(NativeMicrophone::IsRecording());
  EXPECT_EQ(NativeMicrophone::State().m_processingStep.load(), Step::Initializing);
}

// A recording that cannot give a result ends the wait with the failure: the owner hears it, no clip is
// made, and the next recording may start.
TEST_F(VoiceRecorderTest, ARecordingWithoutAResultEndsTheWaitWithTheFailure) {
  struct Case {
    const char* what;
    bool microphone;  // false: no source at all, so the start is refused
    Step stepAfter;
  };
  for (const Case& c : {Case{"the capture runs out before any speech", true, Step::Initializing},
                        Case{"no microphone", false, Step::Deactivated}}) {
    SCOPED_TRACE(c.what);
    NativeMicrophone::StopRecording();
    if (c.microphone)
      engine::Microphone::SetTestSamples(std::vector<int16_t>(kRate, 0), kRate);
    else
      engine::Microphone::ClearTestSamples();
    m_recorder->Initialize();
    Owner owner;
    bool ended = false;
    m_recorder->StartCoroutine([](MicRecorder2* recorder, Owner* o, bool* done) -> engine::Routine {
      engine::Routine recording = recorder->RecordUserVoice(0.05f, 0.05f, 0, 0, o);
      co_yield recording;
      *done = true;
    }(m_recorder, &owner, &ended));
    ASSERT_TRUE(TickUntil([&] { return ended; }));
    EXPECT_EQ(owner.heard, std::vector<std::string>{"crashed"});
    EXPECT_FALSE(NativeMicrophone::IsRecording());
    EXPECT_EQ(NativeMicrophone::State().m_processingStep.load(), c.stepAfter);
    EXPECT_EQ(m_recorder->RecordedClip, nullptr);
    EXPECT_GE(CountLogged(engine::LogLevel::Error, "ended without a result"), 1);
    ClearLogged();
  }
  // After the failures a recording with words works again.
  NativeMicrophone::StopRecording();
  engine::Microphone::SetTestSamples(Speech(0.2f, 0.5f, 1.0f), kRate);
  Owner owner;
  Record(owner);
  ASSERT_TRUE(TickUntil([&] { return m_recorder->RecordedClip != nullptr; }));
  EXPECT_EQ(owner.heard, (std::vector<std::string>{"started", "stopped"}));
}

}  // namespace
}  // namespace vta::test
