// Timelines: clips with behaviours and weights, signals, wrap modes, bindings and exposed references.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Timeline.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::ClipContext;
using engine::DirectorWrapMode;
using engine::TimelineAsset;
using engine::TimelinePlayer;

// Writes down each call with the clip's name.
struct Probe : engine::ClipBehaviour {
  // Borrowed, not owned. Several probes write to the same list, which is what shows the order of
  // calls across clips.
  std::vector<std::string>* log;
  // Stays at -1 until a frame is processed, so a clip that never ran can be told from one at local
  // time 0.
  double lastLocal = -1;
  float lastWeight = -1;
  explicit Probe(std::vector<std::string>* l) : log(l) {}
  void OnBehaviourPlay(const ClipContext& c) override { log->push_back("play " + c.clip.displayName); }
  void ProcessFrame(const ClipContext& c) override {
    lastLocal = c.localTime;
    lastWeight = c.weight;
  }
  void OnBehaviourPause(const ClipContext& c) override { log->push_back("pause " + c.clip.displayName); }
};

class TimelineTest : public vta::test::EngineFixture {
 protected:
  std::vector<std::string> log;
  // Ticks in steps of 0.1 s.
  void Run(float seconds) { Eng().RunSeconds(seconds, 0.1f); }
  // The object is inactive while the component is added and given its asset, so the asset is in
  // place when activation starts the player. Tests that never call Play depend on that start.
  TimelinePlayer* MakePlayer(std::shared_ptr<TimelineAsset> asset, const char* name = "Director") {
    auto* obj = engine::SceneObject::Create(name);
    obj->SetActive(false);
    auto* p = obj->AddComponent<TimelinePlayer>();
    p->playableAsset = std::move(asset);
    obj->SetActive(true);
    return p;
  }
};

TEST_F(TimelineTest, ClipsPlayInTurnSignalsFireAndTheEndStopsIt) {
  auto asset = std::make_shared<TimelineAsset>("Intro");
  auto& track = asset->AddTrack("Main");
  auto a = std::make_shared<Probe>(&log);
  auto b = std::make_shared<Probe>(&log);
  track.AddClip(0.0, 1.0, a, "A");
  // B starts half a second after A ends. The signal at 1.2 falls into this gap, and the duration
  // is B's end, 1.5 + 1.0 = 2.5.
  auto& clipB = track.AddClip(1.5, 1.0, b, "B");
  // B enters its content 2 s in, so its local time is 2.0 plus the time since the clip's start at
  // 1.5.
  clipB.clipIn = 2.0;
  track.AddSignal(0.0, "begin", [&](TimelinePlayer&) { log.push_back("signal begin"); });
  track.AddSignal(1.2, "gap", [&](TimelinePlayer&) { log.push_back("signal gap"); });
  EXPECT_DOUBLE_EQ(asset->Duration(), 2.5);

  auto* player = MakePlayer(asset);
  int stops = 0;
  player->stopped.Connect([&](TimelinePlayer&) { ++stops; });
  Run(0.5f);
  EXPECT_EQ(player->State(), engine::PlayState::Playing);
  // Both fall at time 0. The signal comes before the clip's play call even though it was added
  // later.
  EXPECT_EQ(log, (std::vector<std::string>{"signal begin", "play A"}));
  EXPECT_NEAR(a->lastLocal, 0.5, 1e-4);  // it starts in the first frame and advances in that frame too

  // 2.1 s in all: A has ended, the gap signal has passed and B is playing at a local time of about
  // 2.6.
  Run(1.6f);
  EXPECT_EQ(log, (std::vector<std::string>{"signal begin", "play A", "pause A", "signal gap", "play B"}));
  EXPECT_NEAR(b->lastLocal, 2.0 + (player->Time() - 1.5), 1e-4);

  // This runs to 3.1 s, past the end at 2.5. The stop pauses the clip still playing, calls the
  // stopped handlers once and puts the time back to 0.
  Run(1.0f);
  EXPECT_EQ(log.back(), "pause B");
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(player->State(), engine::PlayState::Paused);
  EXPECT_DOUBLE_EQ(player->Time(), 0.0);
}

TEST_F(TimelineTest, OverlappingClipsCrossFadeAndEasesRamp) {
  auto asset = std::make_shared<TimelineAsset>();
  auto& track = asset->AddTrack("Blend");
  track.AddClip(0.0, 2.0, nullptr, "first");
  // The clips share the span from 1 to 2, and the fade runs across all of it. At 1.75 the second
  // has 0.75 and the first the remaining 0.25.
  track.AddClip(1.0, 2.0, nullptr, "second");
  auto& eased = asset->AddTrack("Ease").AddClip(0.0, 4.0);
  // On a clip from 0 to 4 the weight rises over the first second and falls over the last two: 0.25
  // at 0.25, full at 1.5, and (4 - 3) / 2 = 0.5 at 3.
  eased.easeInDuration = 1.0;
  eased.easeOutDuration = 2.0;

  struct Case {
    double t;
    float first, second;
  };
  for (const Case c : {Case{0.5, 1.0f, 0.0f}, Case{1.5, 0.5f, 0.5f}, Case{1.75, 0.25f, 0.75f}, Case{2.5, 0.0f, 1.0f}}) {
    EXPECT_NEAR(track.WeightAt(0, c.t), c.first, 1e-5f) << c.t;
    EXPECT_NEAR(track.WeightAt(1, c.t), c.second, 1e-5f) << c.t;
  }
  const auto& easeTrack = asset->tracks[1];
  EXPECT_NEAR(easeTrack.WeightAt(0, 0.25), 0.25f, 1e-5f);
  EXPECT_NEAR(easeTrack.WeightAt(0, 1.5), 1.0f, 1e-5f);
  EXPECT_NEAR(easeTrack.WeightAt(0, 3.0), 0.5f, 1e-5f);

  // The mixer sees every clip with its weight.
  std::vector<float> seen;
  track.mixer = [&](TimelinePlayer&, const engine::TimelineTrack&, engine::SceneObject*,
                    const std::vector<engine::MixerInput>& inputs) {
    // Emptied on each call, so the size checked below counts the clips of the last evaluation and
    // not those of several frames.
    seen.clear();
    for (auto& in : inputs) seen.push_back(in.weight);
  };
  auto* player = MakePlayer(asset);
  player->playOnAwake = false;
  player->Play();
  // SetTime and Evaluate bring the mixer its inputs without a tick. Time 1.5 is the middle of the
  // overlap, where both weights are one half.
  player->SetTime(1.5);
  player->Evaluate();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[0], 0.5f, 1e-5f);
  EXPECT_NEAR(seen[1], 0.5f, 1e-5f);
}

TEST_F(TimelineTest, WrapModesAtTheEnd) {
  for (auto mode : {DirectorWrapMode::Hold, DirectorWrapMode::Loop}) {
    // The player from the Hold pass is still in the scene during the Loop pass. It rests at its
    // end and logs nothing more, so the list can be reused once cleared.
    log.clear();
    auto asset = std::make_shared<TimelineAsset>();
    auto& track = asset->AddTrack("T");
    track.AddClip(0.0, 1.0, std::make_shared<Probe>(&log), "C");
    track.AddSignal(0.5, "mid", [&](TimelinePlayer&) { log.push_back("mid"); });
    auto* player = MakePlayer(asset);
    player->extrapolationMode = mode;
    int stops = 0;
    player->stopped.Connect([&](TimelinePlayer&) { ++stops; });
    // 2.55 is no whole number of 0.1 s steps and comes out as 26 of them. Looping therefore ends
    // at 2.6 less two laps of 1 s, which is 0.6.
    Run(2.55f);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(player->State(), engine::PlayState::Playing);
    if (mode == DirectorWrapMode::Hold) {
      EXPECT_DOUBLE_EQ(player->Time(), 1.0);
      // There is no "pause C" here: a held timeline stays Playing at its last moment and keeps its
      // clip playing.
      EXPECT_EQ(log, (std::vector<std::string>{"play C", "mid"}));
    } else {
      EXPECT_NEAR(player->Time(), 0.6, 1e-4);
      // Each loop plays the clip again and passes the signal again.
      EXPECT_EQ(log, (std::vector<std::string>{"play C", "mid", "pause C", "play C", "mid", "pause C", "play C",
                                               "mid"}));
    }
  }
}

TEST_F(TimelineTest, PauseResumeStopAndSwitchingOff) {
  auto asset = std::make_shared<TimelineAsset>();
  asset->AddTrack("T").AddClip(0.0, 5.0, std::make_shared<Probe>(&log), "C");
  auto* player = MakePlayer(asset);
  Run(1.0f);
  player->Pause();
  const double at = player->Time();
  Run(1.0f);
  EXPECT_DOUBLE_EQ(player->Time(), at);
  player->Resume();
  Run(0.5f);
  EXPECT_NEAR(player->Time(), at + 0.5, 1e-4);

  // Switching the object off stops the clock and pauses the clip. Switching it on goes on from the
  // same time, so the second spent inactive does not count and the total is at + 0.5 + 0.5.
  player->Object().SetActive(false);
  Run(1.0f);
  player->Object().SetActive(true);
  Run(0.5f);
  EXPECT_NEAR(player->Time(), at + 1.0, 1e-4);

  player->Stop();
  EXPECT_DOUBLE_EQ(player->Time(), 0.0);
  // One play and pause pair each for Pause, for switching off and for Stop.
  EXPECT_EQ(log, (std::vector<std::string>{"play C", "pause C", "play C", "pause C", "play C", "pause C"}));
}

// A stop pauses the playing clips in the timeline's order (track by track), whatever order their clips
// were added in, so what the last pause leaves is the same on every run.
TEST_F(TimelineTest, AStopPausesThePlayingClipsInTheTimelinesOrder) {
  auto asset = std::make_shared<TimelineAsset>();
  auto& first = asset->AddTrack("First");
  auto& second = asset->AddTrack("Second");
  // Added before the clips of the first track, so an order by adding would give S, F1, F2 and fail
  // the check.
  second.AddClip(0.0, 5.0, std::make_shared<Probe>(&log), "S");
  first.AddClip(0.0, 5.0, std::make_shared<Probe>(&log), "F1");
  first.AddClip(0.0, 5.0, std::make_shared<Probe>(&log), "F2");
  auto* player = MakePlayer(asset);
  Run(0.5f);
  log.clear();
  player->Stop();
  EXPECT_EQ(log, (std::vector<std::string>{"pause F1", "pause F2", "pause S"}));
}

TEST_F(TimelineTest, BindingsAndReferencesBelongToEachPlayer) {
  auto asset = std::make_shared<TimelineAsset>();
  auto clip = std::make_shared<engine::AnimationClip>("Slide", 1.0f);
  // The x position goes from 0 to 10 within one second, so x is ten times the player's time: 5
  // after 0.5 s and 7 after 0.7 s.
  clip->SetCurve("", engine::AnimatedProperty::LocalPositionX, engine::AnimationCurve::Linear(0, 0, 1, 10));
  asset->AddTrack("Mover").AddClip(0.0, 1.0).animation = clip;

  auto* left = engine::SceneObject::Create("Left");
  auto* right = engine::SceneObject::Create("Right");
  // The clip has no curve for y, so this 5 must still be there after playing.
  right->GetTransform().SetLocalPosition({0, 5, 0});
  auto* p1 = MakePlayer(asset, "One");
  auto* p2 = MakePlayer(asset, "Two");
  // The binding is keyed by track name and kept in the player, so two players can share an asset
  // and each move an object of its own.
  p1->SetGenericBinding("Mover", left);
  p2->SetGenericBinding("Mover", right);
  p2->SetReferenceValue("parent", left);
  EXPECT_EQ(p1->GetReferenceValue("parent"), nullptr);
  EXPECT_EQ(p2->GetReferenceValue("parent"), left);

  Run(0.5f);
  EXPECT_NEAR(left->GetTransform().LocalPosition().x, 5.0f, 1e-3f);
  EXPECT_NEAR(right->GetTransform().LocalPosition().x, 5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(right->GetTransform().LocalPosition().y, 5.0f);

  // A destroyed object reads as no reference; the timeline goes on without it.
  engine::Destroy(left);
  Run(0.2f);
  EXPECT_EQ(p2->GetReferenceValue("parent"), nullptr);
  EXPECT_EQ(p1->GetGenericBinding("Mover"), nullptr);
  // The right player had no share in the destroyed object's binding, so its clip has simply run
  // 0.2 s further, to x = 7.
  EXPECT_NEAR(right->GetTransform().LocalPosition().x, 7.0f, 1e-3f);
}

TEST_F(TimelineTest, PlayWithoutAnAssetWarns) {
  auto* player = MakePlayer(nullptr);
  player->Play();
  EXPECT_EQ(player->State(), engine::PlayState::Paused);
  // Activation with no asset and the explicit Play together give exactly one warning.
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "no timeline"), 1);
}

}  // namespace
