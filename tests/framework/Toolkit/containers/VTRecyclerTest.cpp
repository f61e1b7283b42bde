// The object pool: recycled objects wait inactive under the bin and are handed out again for the template
// they were made from; the clean-up task trims each bin towards its capacity on the engine clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/Toolkit/containers/VTRecycler.h"
#include "tests/support/EngineFixture.h"

namespace vta {
namespace {

// Exercises the object pool from outside: a fixture registers two templates, builds a pool and its
// bin, and ticks one frame so that the pool starts before a test touches it. Tests then create and
// recycle objects and compare pointers, which is how a reused object is told from a fresh one. The
// clean-up tests advance the engine clock instead and read how many objects a template's queue
// still holds. Destroyed objects are checked through engine references, since a raw pointer cannot
// show that its object is gone.
class Star : public engine::Component {};
class Leaf : public engine::Component {};
// Records its object's active state inside the callback itself, because by the time Recycle
// returns the object has been parked and the order can no longer be seen.
class Shell : public engine::Component, public IOnRecycleHandler {
 public:
  void OnRecycled() override { parkedWhileActive.push_back(Object().ActiveInHierarchy()); }
  std::vector<bool> parkedWhileActive;
};

class VTRecyclerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    test::EngineFixture::SetUp();
    Eng().Templates().Register("Templates/Star", [](engine::SceneObject& root) { root.AddComponent<Star>(); });
    Eng().Templates().Register("Templates/Leaf", [](engine::SceneObject& root) { root.AddComponent<Leaf>(); });
    engine::SceneObject* poolObject = engine::SceneObject::Create("Pool");
    bin = engine::SceneObject::Create("RecycleBin");
    recycler = poolObject->AddComponent<VTRecycler>();
    // The bin is set before the first tick, so the pool already has it when it starts; the first
    // test finds the bin switched off with no other call in between.
    recycler->RecycleBin = &bin->GetTransform();
    TickFrames(1);  // the pool starts
  }

  // Makes `n` objects of the template and recycles them all, oldest first.
  std::vector<Star*> FillStars(int n) {
    std::vector<Star*> made;
    // All `n` objects are made before the first one is recycled. Recycling inside this loop would
    // let the next Create return the same star, and the vector would hold one pointer `n` times.
    for (int i = 0; i < n; ++i) made.push_back(recycler->Create<Star>("Templates/Star"));
    for (Star* s : made) recycler->Recycle(s);
    return made;
  }

  // A template that has no queue yet counts as zero waiting, so callers need no null check.
  int StarsWaiting() const {
    const RecycleQueue* q = recycler->Bin(VTRecycler::TemplateID("Templates/Star"));
    return q ? q->Count() : 0;
  }

  engine::SceneObject* bin = nullptr;
  VTRecycler* recycler = nullptr;
};

TEST_F(VTRecyclerTest, RecycledObjectsWaitInactiveAndComeBackForTheirTemplate) {
  EXPECT_FALSE(bin->ActiveSelf());

  Star* first = recycler->Create<Star>("Templates/Star");
  ASSERT_NE(first, nullptr);
  first->GetTransform().SetLocalPosition({1, 2, 3});
  EXPECT_TRUE(first->Object().ActiveInHierarchy());

  recycler->Recycle(first);
  EXPECT_EQ(first->GetTransform().Parent(), &bin->GetTransform());
  EXPECT_FALSE(first->Object().ActiveInHierarchy());
  EXPECT_EQ(first->GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));

  // Another template does not get the waiting star.
  Leaf* leaf = recycler->Create<Leaf>("Templates/Leaf");
  ASSERT_NE(leaf, nullptr);
  // The two components have unrelated types, so their owning objects are compared instead.
  EXPECT_NE(&leaf->Object(), &first->Object());

  // The star's template does, unchanged and still under the bin; then the bin is empty again.
  Star* again = recycler->Create<Star>("Templates/Star");
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->GetTransform().Parent(), &bin->GetTransform());
  // The star has not been recycled again, so this call must build a new one; getting `first` twice
  // would mean that handing it out had left it in the queue.
  Star* fresh = recycler->Create<Star>("Templates/Star");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
}

TEST_F(VTRecyclerTest, ARecycledObjectHearsItBeforeItIsParked) {
  // This object is built directly and not by the pool, so the test also shows that Recycle accepts
  // objects it did not create.
  engine::SceneObject* object = engine::SceneObject::Create("Shell");
  auto* shell = object->AddComponent<Shell>();
  recycler->Recycle(shell);
  EXPECT_EQ(shell->parkedWhileActive, std::vector<bool>{true});
}

TEST_F(VTRecyclerTest, WaitingObjectsComeOutOldestFirstWhateverTheyWereRenamed) {
  std::vector<Star*> made = FillStars(3);
  made[0]->Object().SetName("Star 17");  // callers rename pooled objects freely
  // Each Create takes one star out, so three calls must return them in recycling order. A lookup
  // by current object name would miss the renamed first star.
  for (Star* expected : made) EXPECT_EQ(recycler->Create<Star>("Templates/Star"), expected);
}

TEST_F(VTRecyclerTest, AnObjectDestroyedWhileWaitingIsNotHandedOut) {
  std::vector<Star*> made = FillStars(2);
  engine::Ref<Star> second = made[1];
  // The destroyed star is the oldest and so next in line; the pool has to pass over the dead entry
  // and return the second one.
  engine::DestroyImmediate(&made[0]->Object());
  TickFrames(1);

  EXPECT_EQ(recycler->Create<Star>("Templates/Star"), second.Get());
  Star* fresh = recycler->Create<Star>("Templates/Star");
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->IsAlive());
  EXPECT_NE(fresh, second.Get());

  recycler->Recycle(static_cast<engine::Component*>(nullptr));  // ignored
}

TEST_F(VTRecyclerTest, CleanupTrimsABinByAtMostTenPerPass) {
  std::vector<Star*> made = FillStars(25);
  // The references are taken while all stars are alive; one compares equal to null once its star
  // is destroyed.
  std::vector<engine::Ref<Star>> refs(made.begin(), made.end());
  EXPECT_EQ(StarsWaiting(), 25);

  // The extra half second puts every check between two passes: with a delay of D, passes fall at
  // D, 2D and 3D, and the checks at half a second after each. The first pass takes ten of the 25.
  TickSeconds(recycler->CleanupDelay + 0.5f);
  EXPECT_EQ(StarsWaiting(), 15);
  // The oldest went first.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(refs[i], nullptr) << i;
  for (int i = 10; i < 25; ++i) EXPECT_NE(refs[i], nullptr) << i;

  // Only five go this time, numbers 10 to 14, because trimming stops at the capacity of 10 even
  // though a pass may remove ten.
  TickSeconds(recycler->CleanupDelay);
  EXPECT_EQ(StarsWaiting(), 10);
  EXPECT_EQ(refs[14], nullptr);
  EXPECT_NE(refs[15], nullptr);

  TickSeconds(recycler->CleanupDelay);
  EXPECT_EQ(StarsWaiting(), 10);
}

TEST_F(VTRecyclerTest, ABinWithoutCapacityIsNeverCleaned) {
  // The capacity is set before anything is recycled. Zero means no limit here, not "keep none": 12
  // stars, more than the 10 kept in the test above, outlast two clean-up delays.
  recycler->InitializeQueue(VTRecycler::TemplateID("Templates/Star"), 0);
  FillStars(12);
  TickSeconds(recycler->CleanupDelay * 2 + 0.5f);
  EXPECT_EQ(StarsWaiting(), 12);
}

TEST_F(VTRecyclerTest, NoCleanupWhenTheDelayIsSwitchedOff) {
  engine::SceneObject* other = engine::SceneObject::Create("Pool without clean-up");
  auto* quiet = other->AddComponent<VTRecycler>();
  // Both values are set before the pool's first frame. With a capacity of 1, two of the three
  // stars would be trimmed if a pass ran, so a count of 3 shows that none did.
  quiet->CleanupDelay = 0;
  quiet->DefaultMaxObjects = 1;
  TickFrames(1);
  std::vector<Star*> made;
  for (int i = 0; i < 3; ++i) made.push_back(quiet->Create<Star>("Templates/Star"));
  for (Star* s : made) quiet->Recycle(s);
  TickSeconds(30);
  EXPECT_EQ(quiet->Bin(VTRecycler::TemplateID("Templates/Star"))->Count(), 3);
  // Without a bin object a waiting object is still inactive.
  EXPECT_FALSE(made[0]->Object().ActiveSelf());
}

TEST_F(VTRecyclerTest, MissingTemplateOrComponentYieldsNull) {
  EXPECT_EQ(recycler->Create<Star>("Templates/Nothing"), nullptr);
  // The template exists but has no Leaf on its root, so the result is null as for an unknown
  // template, and the logged error names the template.
  EXPECT_EQ(recycler->Create<Leaf>("Templates/Star"), nullptr);
  EXPECT_GE(CountLogged(engine::LogLevel::Error, "Templates/Star"), 1);
}

}  // namespace
}  // namespace vta
