// The parent-control track played by a timeline: each clip re-parents the bound object to the transform its
// exposed reference names for that player, and stopping the player lets go of the object.

#include <gtest/gtest.h>

#include <memory>

#include "appbase/components/ParentControlTrack.h"
#include "engine/anim/Timeline.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

class ParentControlTimelineTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    asset = std::make_shared<engine::TimelineAsset>("Carry");
    engine::TimelineTrack& track = asset->AddTrack("Parent");
    track.AddClip(0, 1);
    track.AddClip(1, 1);
    vta::ParentControlTrack parentTrack;
    for (const char* name : {"Hand", "Bowl"}) {
      vta::ParentControlClip clip;
      clip.parentExposedName = name;
      parentTrack.clips.push_back(clip);
    }
    parentTrack.AttachTo(track);
    fruit = engine::SceneObject::Create("Fruit");
  }
  engine::TimelinePlayer* MakePlayer(const std::string& name, engine::Transform*& hand, engine::Transform*& bowl) {
    hand = &engine::SceneObject::Create(name + " Hand")->GetTransform();
    bowl = &engine::SceneObject::Create(name + " Bowl")->GetTransform();
    auto* player = engine::SceneObject::Create(name)->AddComponent<engine::TimelinePlayer>();
    player->playOnAwake = false;
    player->timeUpdateMode = engine::DirectorUpdateMode::Manual;
    player->playableAsset = asset;
    player->SetGenericBinding("Parent", fruit);
    player->SetReferenceValue("Hand", &hand->Object());
    player->SetReferenceValue("Bowl", &bowl->Object());
    return player;
  }
  std::shared_ptr<engine::TimelineAsset> asset;
  engine::SceneObject* fruit = nullptr;
};

TEST_F(ParentControlTimelineTest, EachClipHoldsTheObjectUnderItsPlayersParentUntilStopped) {
  engine::Transform *hand, *bowl, *otherHand, *otherBowl;
  engine::TimelinePlayer* player = MakePlayer("A", hand, bowl);
  engine::TimelinePlayer* other = MakePlayer("B", otherHand, otherBowl);
  player->Play();
  player->Tick(0.5);
  EXPECT_EQ(fruit->GetTransform().Parent(), hand);
  player->Tick(1.0);
  EXPECT_EQ(fruit->GetTransform().Parent(), bowl);

  // The same asset on another player resolves that player's references.
  other->Play();
  other->Tick(0.2);
  EXPECT_EQ(fruit->GetTransform().Parent(), otherHand);

  other->Stop();
  EXPECT_EQ(fruit->GetTransform().Parent(), nullptr);
  player->Tick(0.1);
  EXPECT_EQ(fruit->GetTransform().Parent(), bowl);
  player->Stop();
  EXPECT_EQ(fruit->GetTransform().Parent(), nullptr);

  // Played again after a stop: a fresh mixer takes the object again.
  player->Play();
  player->Tick(0.3);
  EXPECT_EQ(fruit->GetTransform().Parent(), hand);
}

}  // namespace
