// The talking animal on the engine's microphone (a test buffer as the child) and a real recorder thread:
// the loop from listening to the repeated words and back, the analytics of each reply, stopping it while
// the animal speaks, pause and resume, a missing microphone, the mouth from the output sound and the head's listening pose.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Microphone.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/device/system/Permissions.h"
#include "painting/magicpaintings/model3d/MPModel3DRenderer.h"
#include "painting/magicpaintings/talking/MPTalkingAnimalAnimator.h"
#include "painting/magicpaintings/talking/MPTalkingModel.h"
#include "painting/magicpaintings/voice/CustomRecorder.h"
#include "painting/magicpaintings/voice/MicRecorder2.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using namespace VTMagicPaintings;
using TalkingState = MPTalkingModel::TalkingState;

// Samples a second, used both to build the test buffers and to tell the microphone their rate; the
// two must agree or the durations would be wrong.
constexpr int kRate = 16000;

// Gives 0.2 s of silence, a 250 Hz tone standing for speech, and a second of silence that lets the
// recorder notice the end. Words(0.5f) is about 1.7 s long, with the tone from sample 3200 to
// 11200.
std::vector<int16_t> Words(float seconds) {
  std::vector<int16_t> s(static_cast<size_t>((0.2f + seconds + 1.0f) * kRate), 0);
  for (size_t i = static_cast<size_t>(0.2f * kRate); i < static_cast<size_t>((0.2f + seconds) * kRate); ++i)
    s[i] = static_cast<int16_t>(12000 * std::sin(2 * 3.14159265f * 250.0f * static_cast<float>(i) / kRate));
  return s;
}

// Puts the model, the animator, the recorder and the talking loop on one animal. Analytics calls
// collect in m_events and loop callbacks in m_heard, so a test can check what happened and in
// which order.
class TalkingAnimalTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto& host = VTExternal::VTExternalInterface::Instance();
    host.TrackAnalyticsEvent = [this](const std::string& category, const std::string& action, const std::string& label,
                                      std::optional<int> value) { m_events.push_back({category, action, label, value}); };
    // Accepts within the call itself, so no test has to wait for a permission answer.
    host.RequestPermission = [](VTExternal::RequestPermissionType, std::function<void()> accepted, std::function<void()>) {
      if (accepted) accepted();
    };
    engine::Permissions::SetGranted(CustomRecorder::Permission, true);
    // The default recording, 2.9 s of words; tests that need shorter words or no microphone
    // replace it before starting the loop.
    engine::Microphone::SetTestSamples(Words(2.9f), kRate);
    auto* animal = engine::SceneObject::Create("Animal");
    m_model3d = animal->AddComponent<MPModel3DRenderer>();
    m_animator = animal->AddComponent<MPTalkingAnimalAnimator>();
    m_head = engine::SceneObject::Create("Head", &animal->GetTransform());
    m_animator->HeadTransform = m_head;
    m_animator->_headListeningRotation = {0, 0, 30};
    animal->AddComponent<MicRecorder2>();
    m_talking = animal->AddComponent<MPTalkingModel>();
    m_talking->SpeechSource = animal->AddComponent<engine::AudioSource>();
    // The tests take IsPlaying as the sign that the animal speaks, so the source must not start by
    // itself on the first frame.
    m_talking->SpeechSource->playOnAwake = false;
    // Each callback appends its own name to m_heard. The name is copied into the lambda, which
    // lives on after this loop.
    for (auto [callback, name] : std::initializer_list<std::pair<std::function<void()>*, const char*>>{
             {&m_talking->OnAnimalStartedListening, "listening"},
             {&m_talking->OnUserStartedSpeaking, "child speaks"},
             {&m_talking->OnAnimalStartedSpeaking, "animal speaks"},
             {&m_talking->OnAnimalFinishedSpeaking, "animal done"},
             {&m_talking->OnTalkingLoopStopped, "stopped"}})
      *callback = [this, n = std::string(name)] { m_heard.push_back(n); };
    TickFrames(1);
  }
  // Recording stops first, as the recorder has a thread of its own; only then do the samples and
  // the engine go away.
  void TearDown() override {
    NativeMicrophone::StopRecording();
    engine::Microphone::ClearTestSamples();
    EngineFixture::TearDown();
  }
  // Runs frames until the condition holds, for at most 3000 of them. The recorder thread works in
  // real time, so each frame also sleeps for a millisecond; otherwise the frames could run out
  // before it has delivered anything. After the limit the condition is asked once more, so a
  // timeout returns false and fails the caller's assertion instead of hanging.
  template <class F>
  bool TickUntil(F done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
      TickFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // The arguments of one analytics call, kept as received; value stays empty when the caller gave
  // none.
  struct Event {
    std::string category, action, label;
    std::optional<int> value;
  };
  std::vector<Event> m_events;
  MPModel3DRenderer* m_model3d = nullptr;
  MPTalkingAnimalAnimator* m_animator = nullptr;
  MPTalkingModel* m_talking = nullptr;
  engine::SceneObject* m_head = nullptr;
  // Names of the loop callbacks in the order they fired.
  std::vector<std::string> m_heard;
};

TEST_F(TalkingAnimalTest, TheAnimalListensRepeatsTheWordsAndListensAgain) {
  // This platform takes Android's thresholds: the recorder is asked for 0.05 both ways.
  EXPECT_EQ(m_talking->_SpeechStartVolume, 5);
  EXPECT_EQ(m_talking->_SpeechEndVolume, 5);
  m_talking->StartTalkingLoop();
  EXPECT_TRUE(m_talking->IsTalking());
  EXPECT_EQ(m_talking->CurrentState(), TalkingState::WaitingForUserToSpeak);
  // While waiting for the child the animal may still play its own animations; they are switched
  // off once it speaks.
  EXPECT_TRUE(m_model3d->CanPerformAutomaticAnimation);

  ASSERT_TRUE(TickUntil([&] { return m_talking->CurrentState() == TalkingState::Talking; }));
  EXPECT_EQ(m_animator->CurrentState(), MPTalkingAnimalAnimator::State::Speaking);
  EXPECT_FALSE(m_model3d->CanPerformAutomaticAnimation);
  EXPECT_TRUE(m_talking->SpeechSource->IsPlaying());
  EXPECT_EQ(m_talking->SpeechSource->clip->name, "PROCESSED_CLIP");
  // 0.3 s before, 2.9 s of words, 0.6 s of silence, 1 % faster: 3.7 s, reported in whole seconds.
  ASSERT_EQ(m_events.size(), 1u);
  EXPECT_EQ(m_events.back().category, "Creator");
  EXPECT_EQ(m_events.back().action, "Talking Animal");
  EXPECT_EQ(m_events.back().label, "Animal started speaking");
  // The value is cut, not rounded: (0.3 + 2.9 + 0.6) / 1.01 is about 3.76, and 3 is reported.
  EXPECT_EQ(m_events.back().value, 3);

  engine::Microphone::SetTestSamples(Words(0.5f), kRate);  // the child's next words
  // Seven callbacks are the four of the first round, the return to listening, and the next two up
  // to the second reply. Nothing restarts the loop here; it has to go round by itself.
  ASSERT_TRUE(TickUntil([&] { return m_heard.size() >= 7; }));
  EXPECT_EQ(m_heard, (std::vector<std::string>{"listening", "child speaks", "animal speaks", "animal done", "listening",
                                               "child speaks", "animal speaks"}));
  // One event for each reply, so two replies give two.
  EXPECT_EQ(m_events.size(), 2u);
}

// No frame runs between stopping and the checks after it, so sound, state, head and callback must
// all be settled inside StopTalkingLoop.
TEST_F(TalkingAnimalTest, StoppingWhileTheAnimalSpeaksCutsItOffAtOnce) {
  m_talking->StartTalkingLoop();
  ASSERT_TRUE(TickUntil([&] { return m_talking->CurrentState() == TalkingState::Talking; }));
  m_talking->StopTalkingLoop();
  EXPECT_FALSE(m_talking->IsTalking());
  EXPECT_FALSE(m_talking->SpeechSource->IsPlaying());
  EXPECT_EQ(m_talking->CurrentState(), TalkingState::Idle);
  EXPECT_EQ(m_animator->CurrentState(), MPTalkingAnimalAnimator::State::Idle);
  // The head drops its listening pose at once instead of blending out over the next frames.
  EXPECT_EQ(m_animator->HeadBlendWeight(), 0);
  EXPECT_EQ(m_heard.back(), "stopped");

  // Pause does nothing when idle; resume only from a pause.
  m_talking->PauseTalkingLoop();
  EXPECT_EQ(m_talking->CurrentState(), TalkingState::Idle);
  m_talking->ResumeTalkingLoop();
  EXPECT_FALSE(m_talking->IsTalking());
  engine::Microphone::SetTestSamples(Words(0.5f), kRate);
  m_talking->StartTalkingLoop();
  // Pauses straight from waiting for the child, before any frame has run.
  m_talking->PauseTalkingLoop();
  EXPECT_EQ(m_talking->CurrentState(), TalkingState::Paused);
  // A paused loop does not count as talking, although it can still be resumed, unlike an idle one.
  EXPECT_FALSE(m_talking->IsTalking());
  m_talking->ResumeTalkingLoop();
  EXPECT_TRUE(m_talking->IsTalking());
}

TEST_F(TalkingAnimalTest, WithoutAMicrophoneTheAnimalStopsListening) {
  // Takes away the recording that SetUp installed, which leaves the recorder without any input.
  engine::Microphone::ClearTestSamples();
  m_talking->StartTalkingLoop();
  ASSERT_TRUE(TickUntil([&] { return !m_talking->IsTalking(); }));
  EXPECT_EQ(m_talking->CurrentState(), TalkingState::Idle);
  // Listening is announced before the missing input is noticed, so the loop reports its start and
  // then its stop, with no speech in between.
  EXPECT_EQ(m_heard, (std::vector<std::string>{"listening", "stopped"}));
  EXPECT_TRUE(m_events.empty());
  // The animal must not be left frozen after the failure: its own animations are allowed again.
  EXPECT_TRUE(m_model3d->CanPerformAutomaticAnimation);
}

TEST_F(TalkingAnimalTest, TheMouthFollowsTheSoundAndTheHeadTurnsToListen) {
  struct Case {
    float loudest;
    float open;
  };
  // The opening is the loudest sample divided by 0.8 and capped at 1: 0.4 gives 0.5, while 0.8 and
  // 1 both give fully open.
  for (const Case& c : {Case{0, 0}, Case{0.4f, 0.5f}, Case{0.8f, 1}, Case{1, 1}}) {
    std::vector<float> samples(1024, 0);
    // One loud sample among 1024 is enough, which shows that the peak counts; an average would
    // come out close to 0.
    samples[100] = c.loudest;
    EXPECT_NEAR(MPTalkingAnimalAnimator::MouthValueOfOutput(samples.data(), samples.size()), c.open, 1e-5f) << c.loudest;
  }
  auto* top = engine::SceneObject::Create("Top");
  m_animator->MouthTopTransform = top;
  m_animator->SetMouthNormalizedValue(1, 0);
  // The open mouth has a yaw of -113.9 degrees, read back as 246.1. Idle closes it to -144.9895,
  // or about 215, without needing a frame.
  EXPECT_NEAR(top->GetTransform().LocalRotation().EulerAngles().y, 360 - 113.9f, 0.05f);
  m_animator->IdleAnimation();
  EXPECT_NEAR(top->GetTransform().LocalRotation().EulerAngles().y, 360 - 144.9895f, 0.05f);

  m_animator->ListeningAnimation();
  EXPECT_FALSE(m_model3d->CanPerformAutomaticAnimation);
  // Unlike the mouth, the head turns over several frames; half a second is enough for the blend to
  // reach its full weight.
  TickSeconds(0.5f);
  EXPECT_NEAR(m_animator->HeadBlendWeight(), 1, 1e-4f);
  EXPECT_NEAR(m_head->GetTransform().LocalEulerAngles().z, 30, 0.5f);

  // The first mouth's wave: closed at the start, nearly open a quarter period later.
  EXPECT_NEAR(AnimalAnimator::MouthWave(5, 0), 0, 1e-6f);
  // A quarter period is 0.05 s, so a whole one lasts 0.2 s. At that point the sine is 1 and the
  // wave gives 2 / pi * atan(5), about 0.874, so it never quite reaches 1.
  EXPECT_NEAR(AnimalAnimator::MouthWave(5, 0.05f), 2 / 3.14159265f * std::atan(5.0f), 1e-4f);
}

// The blend-shape mouth: the rounded square wave drives the shape's weight between closed and open.
TEST_F(TalkingAnimalTest, TheBlendShapeMouthOpensAndClosesWithTheWave) {
  auto* lips = engine::SceneObject::Create("Lips");
  auto mesh = engine::Mesh::Quad(1, 1);
  // A blend shape needs one offset for each vertex; here every vertex moves up by 0.2.
  ASSERT_TRUE(mesh->AddBlendShape("MouthOpen", std::vector<engine::Vector3>(mesh->vertices.size(), {0, 0.2f, 0})));
  lips->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
  auto* renderer = lips->AddComponent<engine::MeshRenderer>();
  auto* mouth = lips->AddComponent<MouthAnimator>();
  mouth->m_skinnedMesh = renderer;
  mouth->m_blendShapeIndex = mesh->GetBlendShapeIndex("MouthOpen");
  // Called after the renderer and the shape index are set, because it already writes the closed
  // weight of 0 through them.
  mouth->Initialize();
  EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 0);
  mouth->PlayMouthAnimation();
  // Both start beyond any weight the mouth can reach, so the first frame replaces them.
  float lowest = 100, highest = -100;
  for (int i = 0; i < 30; ++i) {
    TickFrames(1);
    lowest = std::min(lowest, renderer->GetBlendShapeWeight(0));
    highest = std::max(highest, renderer->GetBlendShapeWeight(0));
  }
  // The wave runs between about -0.87 and 0.87 of the range, five times a second.
  EXPECT_GT(highest, 0.8f * 60);
  // The crest is about 0.874 * 60 = 52.4, above the 48 asked for and below the limit of 60. The
  // trough mirrors it below zero.
  EXPECT_LE(highest, 60);
  EXPECT_LT(lowest, -0.8f * 60);
  mouth->StopMouthAnimation();
  EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 0);
  // A few more frames show that the wave has really stopped and does not write over the reset
  // weight.
  TickFrames(3);
  EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 0);
}

}  // namespace
}  // namespace vta::test
