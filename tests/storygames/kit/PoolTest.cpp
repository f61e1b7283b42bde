// Named pools: spawning, limits, timed removal, serials, notifications and the registry's lifetime.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "storygames/kit/IPoolObject.h"
#include "storygames/kit/Pool.h"
#include "storygames/kit/PoolManager.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using namespace vta::PoolingSystem;

// Records what it hears, and whether its object was active then.
class Piece : public engine::Component, public IPoolObject {
 public:
  // The active state is read inside the callback, so the recorded text shows on which side of
  // activation the pool sends its notification.
  void OnSpawn() override { heard.push_back(std::string("spawn:") + (Object().ActiveSelf() ? "on" : "off")); }
  void OnDespawn() override { heard.push_back(std::string("despawn:") + (Object().ActiveSelf() ? "on" : "off")); }
  std::vector<std::string> heard;
};

// The last part of the path becomes the instance name, as in "Piece-001".
constexpr const char* kPiece = "Templates/Piece";
constexpr const char* kOther = "Templates/Other";

class PoolTest : public EngineFixture {
 protected:
  // The base set-up comes first because the templates are registered with the engine it provides.
  // The second template gets no component, so its instances have no listener for the pool's
  // notifications.
  void SetUp() override {
    EngineFixture::SetUp();
    Eng().Templates().Register(kPiece, [](engine::SceneObject& root) { root.AddComponent<Piece>(); });
    Eng().Templates().Register(kOther, [](engine::SceneObject&) {});
  }
  // A reference whose object is gone reads as "<gone>", so a failed comparison prints it instead
  // of dereferencing null.
  static std::vector<std::string> Names(const std::vector<engine::Ref<engine::SceneObject>>& list) {
    std::vector<std::string> names;
    for (const auto& ref : list) names.push_back(ref ? ref->Name() : "<gone>");
    return names;
  }
};

TEST_F(PoolTest, SerialsCountPerTemplateAcrossPreloadAndSpawnAndTheOldestIsReused) {
  // Two instances are preloaded and no limit applies. They take serials 001 and 002, so spawning
  // continues at 003.
  Pool* pool = PoolManager::CreatePool("Blocks", kPiece, 2, false, 0);
  ASSERT_TRUE(pool);
  PoolOptions& options = *pool->Options(kPiece);
  EXPECT_EQ(Names(options.Inactive), (std::vector<std::string>{"Piece-001", "Piece-002"}));
  for (const auto& ref : options.Inactive) EXPECT_FALSE(ref->ActiveSelf());

  engine::SceneObject* a = pool->Spawn(kPiece);
  engine::SceneObject* b = pool->Spawn(kPiece);
  // Both preloaded instances are in use by now, so this call has to build a new one.
  engine::SceneObject* c = pool->Spawn(kPiece);
  EXPECT_EQ(a->Name(), "Piece-001");
  EXPECT_EQ(b->Name(), "Piece-002");
  EXPECT_EQ(c->Name(), "Piece-003");
  // Count covers active instances only, whereas TotalCount on an entry includes the inactive ones
  // too.
  EXPECT_EQ(pool->Count(), 3);

  // The order matters: b goes back before a, so a first-in, first-out list returns b. A stack
  // would return a.
  pool->Despawn(b);
  pool->Despawn(a);
  EXPECT_EQ(pool->Spawn(kPiece), b);  // the oldest deactivated one
  // A preload count below what exists makes nothing.
  options.PreLoad = 1;
  pool->PreLoad();
  // The total is still b and c active plus a inactive, so asking for one preloaded instance adds
  // nothing.
  EXPECT_EQ(options.TotalCount(), 3);
}

TEST_F(PoolTest, SpawnPlacesUnderTheParentAndAnUnknownTemplateUnderTheContainer) {
  Pool* pool = PoolManager::CreatePool("Items", kPiece, 0, false, 0);
  engine::SceneObject* parent = engine::SceneObject::Create("Parent");
  engine::SceneObject* known = pool->Spawn(kPiece, {1, 2, 0}, engine::Quaternion::Identity(), &parent->GetTransform());
  EXPECT_EQ(known->GetTransform().Parent(), &parent->GetTransform());

  // The pool has no entry for this template yet, so spawning adds one. The given position is
  // honoured but the given parent is not: the object lands under the pool's container.
  engine::SceneObject* added = pool->Spawn(kOther, {5, 6, 0}, engine::Quaternion::Identity(), &parent->GetTransform());
  ASSERT_TRUE(added);
  EXPECT_EQ(added->GetTransform().Parent(), pool->Container.Get());
  EXPECT_FLOAT_EQ(added->GetTransform().Position().x, 5);
  ASSERT_NE(pool->Options(kOther), nullptr);
  EXPECT_EQ(pool->Count(), 2);

  // Despawning returns it under the container, inactive, and an unknown instance is only warned about.
  pool->Despawn(known);
  EXPECT_EQ(known->GetTransform().Parent(), pool->Container.Get());
  EXPECT_FALSE(known->ActiveSelf());
  ClearLogged();
  // This object never came from the pool. The log was cleared just before, so the single warning
  // belongs to this call.
  pool->Despawn(parent);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "Parent"), 1);
}

TEST_F(PoolTest, AnEntryAtItsLimitSpawnsNothingAndSchedulesNothing) {
  // The last two arguments switch the limit on and set it to one instance; the other pools here
  // pass false and 0.
  Pool* pool = PoolManager::CreatePool("UI", kPiece, 0, true, 1);
  ASSERT_TRUE(pool->Spawn(kPiece));
  ClearLogged();
  EXPECT_EQ(pool->Spawn(kPiece), nullptr);
  // The duration is well above the minimum, so null can only come from the limit. A refusal at the
  // limit is silent, as the empty log shows.
  EXPECT_EQ(pool->SpawnForDuration(kPiece, 1.0f), nullptr);
  EXPECT_TRUE(Logged().empty());
  EXPECT_EQ(pool->Count(), 1);
}

TEST_F(PoolTest, SpawnForDurationNeedsMoreThanAFiftiethOfASecondAndRemovesOnce) {
  Pool* pool = PoolManager::CreatePool("Effects", kPiece, 0, false, 0);
  ClearLogged();
  // The bound itself is excluded: 0.05 is refused with a warning, while 0.06 below is accepted.
  EXPECT_EQ(pool->SpawnForDuration(kPiece, 0.05f), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning,
                        "SpawnForDuration:Piece-0.05 failed because duration must be greater than 0.05."),
            1);

  engine::SceneObject* effect = pool->SpawnForDuration(kPiece, 0.06f);
  ASSERT_TRUE(effect);
  // Two removals are now pending, at 0.06 s and 0.5 s. The first has fired by 0.2 s, and the
  // second comes due before 0.7 s.
  pool->Despawn(effect, 0.5f);  // a second timed removal of the same instance
  TickSeconds(0.2f);
  EXPECT_FALSE(effect->ActiveSelf());
  EXPECT_EQ(pool->Count(), 0);
  ClearLogged();
  TickSeconds(0.5f);
  EXPECT_FALSE(effect->ActiveSelf());
  // A second removal that took effect would list the instance twice, giving 2, or would leave a
  // warning in the cleared log.
  EXPECT_EQ(pool->Options(kPiece)->Inactive.size(), 1u) << "the second removal found it inactive";
  EXPECT_TRUE(Logged().empty());
}

TEST_F(PoolTest, InterfaceNotificationsReachTheObjectWhileItIsActive) {
  Pool* pool = PoolManager::CreatePool("PowerUps", kPiece, 1, false, 0);
  engine::SceneObject* piece = pool->Spawn(kPiece);
  pool->Despawn(piece);
  // OnSpawn comes after activation and OnDespawn before deactivation, so both callbacks see an
  // active object.
  EXPECT_EQ(piece->GetComponent<Piece>()->heard, (std::vector<std::string>{"spawn:on", "despawn:on"}));

  // The next spawn reuses the one inactive instance, so the same recorder would hear it. It stays
  // at two entries because notifications are off.
  pool->Options(kPiece)->Notification = NotificationType::None;
  pool->Spawn(kPiece);
  EXPECT_EQ(piece->GetComponent<Piece>()->heard.size(), 2u);
}

TEST_F(PoolTest, RegistryNamesAreSharedUntilTheManagerGoes) {
  engine::SceneObject* game = engine::SceneObject::Create("Game");
  game->AddComponent<PoolManager>();
  engine::SceneObject* holder = engine::SceneObject::Create("Holder");
  // The pool sits under a separate holder, so destroying the game later does not destroy the pool
  // object with it.
  Pool* first = PoolManager::CreatePool("Cards", kPiece, 1, false, 0, &holder->GetTransform());
  EXPECT_EQ(first->GetTransform().Parent(), &holder->GetTransform());
  ClearLogged();
  // A taken name returns the existing pool with a warning. Its parent stays, but the new template
  // is still added, which makes two entries.
  Pool* again = PoolManager::CreatePool("Cards", kOther, 2, false, 0, nullptr);
  EXPECT_EQ(again, first);
  EXPECT_EQ(first->GetTransform().Parent(), &holder->GetTransform());
  EXPECT_EQ(first->PoolOptionsContainer.size(), 2u);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "Pool Manager already contains Pool: Cards."), 1);

  // A second pool object of a taken name stays out of the registry.
  engine::SceneObject::Create("Cards")->AddComponent<Pool>();
  EXPECT_EQ(PoolManager::GetPool("Cards"), first);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Pool Manager already contains Pool: Cards"), 1);

  engine::Destroy(game);
  // Destroy takes effect at the end of the frame, so the registry is checked after a tick. The
  // name goes with the manager, although the pool's own holder remains.
  TickFrames(1);
  EXPECT_FALSE(PoolManager::ContainsPool("Cards"));
  // Asking for a missing pool logs an error, while ContainsPool above answers without that
  // message, hence a count of exactly one.
  EXPECT_EQ(PoolManager::GetPool("Cards"), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Pool Manager couldn't find Pool to return: Cards"), 1);
}

TEST_F(PoolTest, AGameRebuiltWhileTheOldOneIsBeingDestroyedKeepsItsPools) {
  engine::SceneObject* oldGame = engine::SceneObject::Create("OldGame");
  oldGame->AddComponent<PoolManager>();
  Pool* oldPool = PoolManager::CreatePool("Balls", kPiece, 2, false, 0, &oldGame->GetTransform());
  // The old objects live on until the end of this frame, but their names must already be free for
  // the new game.
  engine::Destroy(oldGame);
  // The same frame: the new game takes the name at once.
  engine::SceneObject* newGame = engine::SceneObject::Create("NewGame");
  newGame->AddComponent<PoolManager>();
  ClearLogged();
  Pool* newPool = PoolManager::CreatePool("Balls", kPiece, 2, false, 0, &newGame->GetTransform());
  EXPECT_NE(newPool, oldPool);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "already contains"), 0);
  // The old manager and pool are torn down during this tick. That must not remove the entry the
  // new pool has since made under the same name.
  TickFrames(1);
  EXPECT_EQ(PoolManager::GetPool("Balls"), newPool);
  ASSERT_NE(newPool->Spawn(kPiece), nullptr);
}

TEST_F(PoolTest, ClearingUpKeepsActiveInstancesAndThePreloadWhenAsked) {
  Pool* pool = PoolManager::CreatePool("Board", kPiece, 2, false, 0);
  engine::SceneObject* active = pool->Spawn(kPiece);
  // Each round returns the instance and the next round takes it again, so three rounds leave just
  // one inactive object.
  for (int i = 0; i < 3; ++i) pool->Despawn(pool->Spawn(kOther));
  pool->Spawn(kPiece);
  pool->Spawn(kPiece);
  // The newest instances are at the back of the list, so these two removals leave the first one,
  // held in active, untouched.
  pool->Despawn(pool->GetActiveInstances().back().Get());
  pool->Despawn(pool->GetActiveInstances().back().Get());  // kPiece: 1 active, 2 inactive
  ClearLogged();
  // A request beyond what is inactive is cut to what there is: asked for 5, the pool warns and
  // destroys 2.
  pool->DestroyTemplateCount(kPiece, 5);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "Destroy Count value: 5 is greater than inactive Count: 2."), 1);
  EXPECT_TRUE(pool->Options(kPiece)->Inactive.empty());
  // The argument keeps inactive instances up to each entry's preload count. The entry added by
  // spawning has none, so its one spare goes.
  pool->DestroyUnused(true);
  EXPECT_TRUE(pool->Options(kOther)->Inactive.empty()) << "the added entry has no preload";
  EXPECT_TRUE(active->ActiveSelf());

  PoolManager::DeactivateAllInstances("Board");
  EXPECT_EQ(pool->Count(), 0);
  ClearLogged();
  // An unknown name is logged as an error and nothing is deactivated.
  PoolManager::DeactivateAllInstances("Nope");
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Pool Manager couldn't find Pool to deactive instances: Nope"), 1);
}

}  // namespace
}  // namespace vta::test
