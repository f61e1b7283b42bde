// Stores and observers driven through the engine: the plain store singleton, the component store's life
// across scene loads and shutdown, observer registration and the removal-safe notification walk.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxBaseComponentRenderer.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "framework/Flux/FluxBaseStore.h"
#include "framework/Flux/FluxDispatcher.h"
#include "framework/Flux/FluxExtensions.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/NamedCases.h"

namespace {

class StoreTestDispatcher : public Flux::FluxDispatcher<StoreTestDispatcher> {};

// Being action and event at once, a ping can be dispatched to a store and passed on by it to the
// observers as the same object.
struct Ping : Flux::IFluxAction, Flux::IFluxEvent {};

// An observer that counts refreshes and may react to one.
class CountingObserver : public Flux::IFluxStoreObserver {
 public:
  // Null refreshes, which come with registration or an EmitChanges without an event, are counted
  // apart from real events. The counter rises before the callback runs, so a callback can test for
  // events == 1 to act on the first event.
  void Refresh(Flux::EventPtr e) override {
    if (e) ++events; else ++nulls;
    if (onRefresh) onRefresh();
  }
  int nulls = 0;
  int events = 0;
  std::function<void()> onRefresh;
};

class CounterStore : public Flux::FluxBaseStore<CounterStore> {
 public:
  int FluxStoreID() const override { return 10; }
  Flux::IFluxDispatcher& Dispatcher() override { return StoreTestDispatcher::Instance(); }
  // Counts its calls so that a test can tell one initialization from several.
  void Initialize() override { ++initialized; }
  void OnDispatch(Flux::ActionPtr action) override {
    if (auto ping = Flux::As<Ping>(action)) {
      ++count;
      EmitChanges(ping);
    }
  }
  int count = 0;
  int initialized = 0;
};

// Leaves OnDispatch to the base class on purpose, to show what a store without a handler does with
// an action.
class SilentStore : public Flux::FluxBaseStore<SilentStore> {
 public:
  int FluxStoreID() const override { return 11; }
  Flux::IFluxDispatcher& Dispatcher() override { return StoreTestDispatcher::Instance(); }
};

class RoomStore : public Flux::FluxBaseComponentStore<RoomStore> {
 public:
  int FluxStoreID() const override { return 2; }
  Flux::IFluxDispatcher& Dispatcher() override { return StoreTestDispatcher::Instance(); }
  void OnDispatch(Flux::ActionPtr action) override {
    if (Flux::Is<Ping>(action)) {
      ++pings;
      // Action and event are separate interfaces, so the pointer has to be cast across at run
      // time; the result shares ownership of the dispatched object.
      EmitChanges(action ? std::dynamic_pointer_cast<Flux::IFluxEvent>(action) : nullptr);
    }
  }
  int pings = 0;
};

class UserStore : public Flux::FluxBaseComponentPersistentStore<UserStore> {
 public:
  int FluxStoreID() const override { return 3; }
  Flux::IFluxDispatcher& Dispatcher() override { return StoreTestDispatcher::Instance(); }
  // Counts the ping without emitting, so observers of this store are refreshed only by
  // registration or a direct EmitChanges.
  void OnDispatch(Flux::ActionPtr action) override {
    if (Flux::Is<Ping>(action)) ++pings;
  }
  int pings = 0;
};

class RoomRenderer : public Flux::FluxBaseComponentRenderer {
 public:
  Flux::IFluxStore* Store() override { return RoomStore::Instance(); }
  void Refresh(Flux::EventPtr e) override {
    if (e) ++events; else ++nulls;
  }
  int nulls = 0;
  int events = 0;
};

class TwoStoreRenderer : public Flux::FluxBaseComponentRenderer {
 public:
  Flux::IFluxStore* Store() override { return nullptr; }
  // The list takes the place of Store(), whose null result shows that the single store is not
  // needed when several are given.
  std::optional<std::vector<Flux::IFluxStore*>> Stores() override {
    return std::vector<Flux::IFluxStore*>{RoomStore::Instance(), UserStore::Instance()};
  }
  void Refresh(Flux::EventPtr) override { ++refreshes; }
  int refreshes = 0;
};

class FluxStoreTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The object is named "Room store", with a space, to tell the scene's own store from one
    // created on demand, which is named "RoomStore".
    Eng().Scenes().Register("Room", [](engine::Scene& s) { s.CreateObject("Room store")->AddComponent<RoomStore>(); });
    Eng().Scenes().Register("Elsewhere", [](engine::Scene&) {});
  }
  StoreTestDispatcher& Dispatcher() { return StoreTestDispatcher::Instance(); }
  // The leading :: is needed because inside the fixture the name Ping means this method and not
  // the struct.
  void Ping() { Dispatcher().Dispatch(std::make_shared<::Ping>()); }
};

// ---- the removal-safe walk ------------------------------------------------------------------------

struct WalkCase {
  const char* name;
  std::vector<int> start;
  // What visiting an item does to the list.
  std::function<void(std::vector<int>&, int)> onVisit;
  // The items in the order the walk should reach them, each written down before onVisit changes
  // the list.
  std::vector<int> visited;
};
VTA_CASE_PRINTS_AS(WalkCase, name)

class RemovalSafeWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(RemovalSafeWalk, VisitsWhatTheListHolds) {
  const WalkCase& c = GetParam();
  // A copy, since the parameter is const and the visits modify the list while it is being walked.
  std::vector<int> list = c.start;
  std::vector<int> visited;
  Flux::FluxExtensions::ForEachRemovalSafe(list, [&](int item) {
    visited.push_back(item);
    c.onVisit(list, item);
  });
  EXPECT_EQ(visited, c.visited);
}

void Erase(std::vector<int>& l, int v) { std::erase(l, v); }

// In "EachRemovesItself" the list is {2, 3} after the visit to 1, so a plain index loop would move
// to index 1 and skip 2. "LaterOneRemovedAhead" checks the reverse: 3 is erased before its turn
// and must not be visited.
INSTANTIATE_TEST_SUITE_P(
    Flux, RemovalSafeWalk,
    ::testing::Values(
        WalkCase{"Unchanged", {1, 2, 3}, [](auto&, int) {}, {1, 2, 3}},
        WalkCase{"FirstRemovesItself", {1, 2, 3}, [](auto& l, int v) { if (v == 1) Erase(l, 1); }, {1, 2, 3}},
        WalkCase{"EachRemovesItself", {1, 2, 3}, [](auto& l, int v) { Erase(l, v); }, {1, 2, 3}},
        WalkCase{"LaterRemovesAnEarlierOne", {1, 2, 3}, [](auto& l, int v) { if (v == 2) Erase(l, 1); }, {1, 2, 3}},
        WalkCase{"LaterOneRemovedAhead", {1, 2, 3}, [](auto& l, int v) { if (v == 1) Erase(l, 3); }, {1, 2}},
        WalkCase{"AppendedDuringTheWalk", {1, 2}, [](auto& l, int v) { if (v == 1) l.push_back(9); }, {1, 2, 9}},
        WalkCase{"LastEmptiesTheList", {1, 2, 3}, [](auto& l, int v) { if (v == 3) l.clear(); }, {1, 2, 3}}),
    vta::test::CaseName());

// ---- plain store ----------------------------------------------------------------------------------

TEST_F(FluxStoreTest, PlainStoreIsCreatedRegisteredAndInitializedOnFirstUse) {
  CounterStore& store = CounterStore::Instance();
  EXPECT_EQ(&store, &CounterStore::Instance());
  EXPECT_EQ(store.initialized, 1);
  // The first Instance() call has already registered the store, so the ping below arrives without
  // any explicit registration.
  EXPECT_EQ(Dispatcher().GetStore(10), &store);
  Ping();
  EXPECT_EQ(store.count, 1);
  EXPECT_THROW({ CounterStore another; }, std::runtime_error);
}

TEST_F(FluxStoreTest, PlainStoreWithoutOnDispatchRefusesActions) {
  // Called for its side effect: the first use creates and registers the store.
  SilentStore::Instance();
  try {
    Ping();
    FAIL() << "the action was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Not implemented");
  }
}

TEST_F(FluxStoreTest, ObserverIsRefreshedOnceWhenItRegisters) {
  CountingObserver o;
  CounterStore::Instance().RegisterObserver(&o);
  EXPECT_EQ(o.nulls, 1);
  // A repeated registration brings no second null refresh, and a null observer is ignored, so the
  // count stays at 1.
  CounterStore::Instance().RegisterObserver(&o);
  CounterStore::Instance().RegisterObserver(nullptr);
  EXPECT_EQ(o.nulls, 1);
  Ping();
  EXPECT_EQ(o.events, 1);  // registered once, notified once
  CounterStore::Instance().UnregisterObserver(&o);
  CounterStore::Instance().UnregisterObserver(&o);
  Ping();
  EXPECT_EQ(o.events, 1);
}

TEST_F(FluxStoreTest, PlainStoreAddsObserversFromTheNextEmissionAndDropsRemovedOnesAtOnce) {
  CountingObserver first, third;
  auto second = std::make_unique<CountingObserver>();
  auto& store = CounterStore::Instance();
  first.onRefresh = [&] {
    // Limits the change to the first event. The null refresh on registering arrives with events
    // still 0, and the second ping finds 2.
    if (first.events == 1) {
      // The second observer goes away in the middle of the emission, as a destroyed renderer does.
      store.UnregisterObserver(second.get());
      second.reset();
      store.RegisterObserver(&third);  // refreshed with null now, not with this event
    }
  };
  store.RegisterObserver(&first);
  store.RegisterObserver(second.get());
  Ping();  // must not reach the destroyed observer
  // The plain store does not show the event in progress to an observer added meanwhile: `third`
  // has its null refresh only, and the second ping is its first event. A component store behaves
  // differently, see ObserverAddedDuringEmitIsNotifiedInTheSameWalk.
  EXPECT_EQ(third.events, 0);
  EXPECT_EQ(third.nulls, 1);
  Ping();
  EXPECT_EQ(first.events, 2);
  EXPECT_EQ(third.events, 1);
}

// ---- component store ------------------------------------------------------------------------------

TEST_F(FluxStoreTest, InstanceCreatesANamedObjectWithARegisteredStore) {
  EXPECT_FALSE(RoomStore::InstanceExists());
  RoomStore* store = RoomStore::Instance();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(RoomStore::InstanceExists());
  EXPECT_EQ(store->Object().Name(), "RoomStore");
  EXPECT_EQ(Dispatcher().GetStore(2), store);
  EXPECT_EQ(RoomStore::Instance(), store);
  EXPECT_EQ(engine::FindObjectsOfType<RoomStore>().size(), 1u);
  Ping();
  EXPECT_EQ(store->pings, 1);
}

TEST_F(FluxStoreTest, ASecondStoreOfATypeRemovesItselfWithoutTouchingTheFirst) {
  RoomStore* first = RoomStore::Instance();
  // The Ref compares equal to null once its object is destroyed, which is how the test sees the
  // duplicate go.
  engine::Ref<engine::SceneObject> other = engine::SceneObject::Create("Second");
  other->AddComponent<RoomStore>();
  TickFrames(1);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(RoomStore::Instance(), first);
  // The departing duplicate has the same id 2, and unregistering goes by id, so it must not take
  // the first store's entry with it.
  EXPECT_EQ(Dispatcher().GetStore(2), first);
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception), 0);  // the newcomer never met the taken id
  Ping();
  EXPECT_EQ(first->pings, 1);
}

TEST_F(FluxStoreTest, SceneBoundStoreLeavesWithItsScene) {
  Eng().SceneLoader().LoadScene("Room");
  RoomStore* store = RoomStore::Instance();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Object().Name(), "Room store");  // the scene's own store, not a new one
  EXPECT_EQ(Dispatcher().GetStore(2), store);

  Eng().SceneLoader().LoadScene("Elsewhere");
  // No frame is ticked before these checks: the store must have left the registry by the time
  // LoadScene returns.
  EXPECT_FALSE(RoomStore::InstanceExists());
  EXPECT_EQ(Dispatcher().GetStore(2), nullptr);
  EXPECT_NO_THROW(Ping());

  Eng().SceneLoader().LoadScene("Room");
  RoomStore* fresh = RoomStore::Instance();
  ASSERT_NE(fresh, nullptr);
  // The counter starts from zero because the reloaded scene builds a new store and does not revive
  // the old one.
  EXPECT_EQ(fresh->pings, 0);
  EXPECT_EQ(Dispatcher().GetStore(2), fresh);
}

TEST_F(FluxStoreTest, DeactivatedStoreStopsReceivingAndComesBackWhenActivated) {
  Eng().SceneLoader().LoadScene("Room");
  RoomStore* store = RoomStore::Instance();
  // A scene-bound store gives up its id when deactivated, and activation registers the same object
  // again.
  store->Object().SetActive(false);
  EXPECT_EQ(Dispatcher().GetStore(2), nullptr);
  store->Object().SetActive(true);
  EXPECT_EQ(Dispatcher().GetStore(2), store);
}

TEST_F(FluxStoreTest, PersistentStoreSurvivesSceneLoadsAndStaysRegistered) {
  Eng().SceneLoader().LoadScene("Room");
  // Created on demand while "Room" is loaded, so the next load would remove it if it were bound to
  // that scene.
  UserStore* store = UserStore::Instance();
  Eng().SceneLoader().LoadScene("Elsewhere");
  TickFrames(1);
  EXPECT_TRUE(UserStore::InstanceExists());
  EXPECT_EQ(UserStore::Instance(), store);
  EXPECT_EQ(Dispatcher().GetStore(3), store);
  store->Object().SetActive(false);  // kept stores never unregister on deactivation
  EXPECT_EQ(Dispatcher().GetStore(3), store);
}

TEST_F(FluxStoreTest, DestroyedPersistentStoreIsNoLongerDispatchedTo) {
  UserStore* store = UserStore::Instance();
  engine::Destroy(&store->Object());
  // The checks follow a frame, giving the requested destruction time to be carried out.
  TickFrames(1);
  EXPECT_FALSE(UserStore::InstanceExists());
  EXPECT_EQ(Dispatcher().GetStore(3), nullptr);
  EXPECT_NO_THROW(Ping());
}

TEST_F(FluxStoreTest, DisposeEndsTheStoreEarly) {
  RoomStore* store = RoomStore::Instance();
  store->Dispose();
  // Checked without ticking a frame: Dispose has to release both the instance and the id at once,
  // or the new store below could not register under id 2.
  EXPECT_FALSE(RoomStore::InstanceExists());
  EXPECT_EQ(Dispatcher().GetStore(2), nullptr);
  RoomStore* next = RoomStore::Instance();  // a new store, registered in place of the disposed one
  EXPECT_NE(next, store);
  EXPECT_EQ(Dispatcher().GetStore(2), next);
}

TEST_F(FluxStoreTest, ObserverUnregisteringDuringEmitDoesNotMakeOthersMissTheEvent) {
  RoomStore* store = RoomStore::Instance();
  CountingObserver a, b, c;
  a.onRefresh = [&] {
    // The condition is false during the null refresh on registration, so `a` leaves on its first
    // real event. It is first in the list, and its removal shifts `b` into its place, where a
    // plain index loop would skip it.
    if (a.events) store->UnregisterObserver(&a);
  };
  for (auto* o : {&a, &b, &c}) store->RegisterObserver(o);
  Ping();
  EXPECT_EQ(a.events, 1);
  EXPECT_EQ(b.events, 1);
  EXPECT_EQ(c.events, 1);
  Ping();
  EXPECT_EQ(a.events, 1);
  EXPECT_EQ(b.events, 2);
  EXPECT_EQ(c.events, 2);
}

TEST_F(FluxStoreTest, ObserverAddedDuringEmitIsNotifiedInTheSameWalk) {
  RoomStore* store = RoomStore::Instance();
  CountingObserver a, late;
  a.onRefresh = [&] {
    if (a.events == 1) store->RegisterObserver(&late);
  };
  store->RegisterObserver(&a);
  Ping();
  // Registering inside the walk gives `late` its null refresh at once; the walk then reaches the
  // appended entry and delivers the current event too, hence one of each.
  EXPECT_EQ(late.nulls, 1);
  EXPECT_EQ(late.events, 1);
}

TEST_F(FluxStoreTest, ObserverThatThrowsEndsTheDispatch) {
  RoomStore* store = RoomStore::Instance();
  CountingObserver a, b;
  a.onRefresh = [&] {
    // Throws on a real event only, so registering `a` goes through. The exception passes up
    // through the emission and the store's OnDispatch to the caller of Dispatch, and `b`,
    // registered later, is not reached.
    if (a.events) throw std::runtime_error("draw failed");
  };
  store->RegisterObserver(&a);
  store->RegisterObserver(&b);
  EXPECT_THROW(Ping(), std::runtime_error);
  EXPECT_EQ(b.events, 0);
}

TEST_F(FluxStoreTest, DebugCountLogsTheObserverCount) {
  RoomStore* store = RoomStore::Instance();
  CountingObserver a, b;
  store->RegisterObserver(&a);
  store->RegisterObserver(&b);
  store->DebugCount();
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Store number of renderers: 2"), 1);
}

// ---- component observers -------------------------------------------------------------------------

TEST_F(FluxStoreTest, ComponentRendererFollowsItsActivation) {
  Eng().SceneLoader().LoadScene("Room");
  engine::SceneObject* obj = engine::SceneObject::Create("Renderer");
  RoomRenderer* r = obj->AddComponent<RoomRenderer>();
  // Adding the component to an active object registers it immediately, with the null refresh that
  // goes with it.
  EXPECT_EQ(r->nulls, 1);
  Ping();
  EXPECT_EQ(r->events, 1);
  obj->SetActive(false);
  Ping();
  EXPECT_EQ(r->events, 1);
  obj->SetActive(true);
  // Activation is a new registration and brings a second null refresh; the ping sent while
  // inactive is not made up for.
  EXPECT_EQ(r->nulls, 2);
  Ping();
  EXPECT_EQ(r->events, 2);
}

TEST_F(FluxStoreTest, ComponentRendererWithSeveralStoresRegistersWithEach) {
  engine::SceneObject* obj = engine::SceneObject::Create("Renderer");
  TwoStoreRenderer* r = obj->AddComponent<TwoStoreRenderer>();
  // One null refresh from each of the two stores. The two emissions below raise the count to 4,
  // where it stays once the object is inactive.
  EXPECT_EQ(r->refreshes, 2);
  RoomStore::Instance()->EmitChanges();
  UserStore::Instance()->EmitChanges();
  EXPECT_EQ(r->refreshes, 4);
  obj->SetActive(false);
  RoomStore::Instance()->EmitChanges();
  UserStore::Instance()->EmitChanges();
  EXPECT_EQ(r->refreshes, 4);
}

TEST_F(FluxStoreTest, NothingUnregistersDuringApplicationShutdown) {
  Eng().SceneLoader().LoadScene("Room");
  RoomStore* room = RoomStore::Instance();
  UserStore* user = UserStore::Instance();
  engine::SceneObject* obj = engine::SceneObject::Create("Renderer");
  obj->AddComponent<TwoStoreRenderer>();
  CountingObserver watcher;
  // With the renderer added above, the user store now has two observers, the number expected at
  // the end.
  user->RegisterObserver(&watcher);

  Eng().Quit();
  // Outside shutdown this would unregister the renderer from both stores, and the next line would
  // take the room store out of the dispatcher.
  obj->SetActive(false);
  room->Object().SetActive(false);
  EXPECT_EQ(Dispatcher().GetStore(2), room);
  EXPECT_EQ(Dispatcher().GetStore(3), user);
  // Still 2 and not 1: the renderer remained in the observer list although its object was
  // deactivated.
  user->DebugCount();
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Store number of renderers: 2"), 1);
}

}  // namespace
