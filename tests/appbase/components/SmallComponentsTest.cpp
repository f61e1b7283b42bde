// Small shell components: the parent-control timeline track, animation-event relays, gyroscope parallax.

#include <gtest/gtest.h>

#include "appbase/components/AnimationEventListener.h"
#include "appbase/components/ParentControlTrack.h"
#include "engine/core/SceneObject.h"
#include "engine/device/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

using vta::ParentControlMixerBehaviour;

// Drives a parent-control mixer by hand and checks which transform ends up as the fruit's parent,
// then checks that an animation-event relay copes with gaps in its action list. The fixture builds
// a track with one clip for the hand and one for the bowl, and the mixer gets a resolver that
// turns those names into transforms. Weights() is the one path into the mixer: it sets both inputs
// and processes one frame on the fruit.
class ParentControlTest : public vta::test::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    hand = &engine::SceneObject::Create("Hand")->GetTransform();
    bowl = &engine::SceneObject::Create("Bowl")->GetTransform();
    plate = &engine::SceneObject::Create("Plate")->GetTransform();
    fruit = &engine::SceneObject::Create("Fruit")->GetTransform();
    // Clip order decides input order, so the hand is input 0 and the bowl input 1; Weights() and
    // the expectations index by that.
    for (auto* t : {hand, bowl}) {
      vta::ParentControlClip clip;
      clip.parentExposedName = t->Object().Name();
      track.clips.push_back(clip);
    }
    mixer = track.CreateTrackMixer([this](const std::string& name) -> engine::Transform* {
      return name == "Hand" ? hand : name == "Bowl" ? bowl : nullptr;
    });
  }
  void Weights(float a, float b) {
    mixer->inputs[0].weight = a;
    mixer->inputs[1].weight = b;
    mixer->ProcessFrame(fruit);
  }
  engine::Transform *hand, *bowl, *plate, *fruit;
  vta::ParentControlTrack track;
  std::shared_ptr<ParentControlMixerBehaviour> mixer;
};

TEST_F(ParentControlTest, ClipsResolveTheirParentPerTimelineInstance) {
  ASSERT_EQ(mixer->inputs.size(), 2u);
  EXPECT_EQ(mixer->inputs[0].behaviour->Target(), hand);
  EXPECT_EQ(mixer->inputs[1].behaviour->Target(), bowl);
  vta::ParentControlClip fallback;
  fallback.parentExposedName = "Unknown";
  fallback.parentDefault = plate;
  // The resolver finds nothing for any name, so the target has to come from parentDefault.
  EXPECT_EQ(fallback.CreatePlayable([](const std::string&) { return nullptr; })->Target(), plate);
}

TEST_F(ParentControlTest, OnlyTheHeaviestInputAboveOneHalfHoldsTheObject) {
  struct Step {
    float first, second;
    engine::Transform* ParentControlTest::*expected;  // null member: detached
  };
  // The rows share one mixer and run in order, each starting from the parent the row before left.
  // The 0.5 / 0.5 row follows a row held by the bowl, so it also proves that the fruit is let go.
  const Step steps[] = {
      {0.0f, 0.0f, nullptr},
      {0.9f, 0.1f, &ParentControlTest::hand},   // a later, lighter clip must not detach it
      {0.6f, 0.4f, &ParentControlTest::hand},
      {0.3f, 0.7f, &ParentControlTest::bowl},
      {0.5f, 0.5f, nullptr},                    // exactly one half does not hold
      {1.0f, 0.0f, &ParentControlTest::hand},
  };
  for (const auto& s : steps) {
    Weights(s.first, s.second);
    engine::Transform* want = s.expected ? this->*s.expected : nullptr;
    EXPECT_EQ(fruit->Parent(), want) << s.first << " / " << s.second;
    EXPECT_EQ(mixer->TrackBinding(), want ? fruit : nullptr);
  }
  // The last row leaves the fruit under the hand, so destroying the mixer has a hold to undo.
  mixer->OnPlayableDestroy();
  EXPECT_EQ(fruit->Parent(), nullptr);
}

TEST_F(ParentControlTest, AnObjectThatWasNeverHeldKeepsItsParent) {
  fruit->SetParent(plate);
  // Neither weight passes one half, so the mixer never takes the fruit and has nothing to undo
  // later.
  Weights(0.2f, 0.3f);
  EXPECT_EQ(fruit->Parent(), plate);
  mixer->OnPlayableDestroy();
  EXPECT_EQ(fruit->Parent(), plate);
}

class AnimationEventTest : public vta::test::EngineFixture {};

TEST_F(AnimationEventTest, ExecuteActionRunsOnlyExistingEntries) {
  auto* relay = engine::SceneObject::Create("Relay")->AddComponent<vta::TieInAnimationEventListener>();
  std::vector<int> calls;
  relay->Actions.push_back(std::make_shared<vta::ActionList>(vta::ActionList{[&] { calls.push_back(0); }, [&] { calls.push_back(10); }}));
  relay->Actions.push_back(nullptr);
  relay->Actions.push_back(std::make_shared<vta::ActionList>(vta::ActionList{nullptr, [&] { calls.push_back(2); }}));
  // Index 0 records 0 and 10, index 1 meets a null list, index 2 skips its null callback and
  // records 2, and 3, -1 and 99 lie outside the three entries.
  for (int i : {0, 1, 2, 3, -1, 99}) relay->ExecuteAction(i);
  EXPECT_EQ(calls, (std::vector<int>{0, 10, 2}));
}

}  // namespace
