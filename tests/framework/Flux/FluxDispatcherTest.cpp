// The dispatcher: order, re-entrancy, registration during a dispatch, failures and the main-thread check.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/Flux/FluxDispatcher.h"
#include "tests/support/EngineFixture.h"

namespace {

// A dispatcher type of its own has its own instance and store map, apart from the app's
// dispatcher. Its name also appears in the error and warning texts checked below.
class TestDispatcher : public Flux::FluxDispatcher<TestDispatcher> {};

struct NamedAction : Flux::IFluxAction {
  explicit NamedAction(std::string n) : name(std::move(n)) {}
  std::string name;
};

std::shared_ptr<NamedAction> Act(const std::string& name) { return std::make_shared<NamedAction>(name); }

// A store that writes "<id>:<action>" for every action it sees and may run a reaction.
class RecordingStore : public Flux::IFluxStore {
 public:
  RecordingStore(int id, std::vector<std::string>& journal) : m_id(id), m_journal(journal) {}
  int FluxStoreID() const override { return m_id; }
  // A null action casts to null and is written as "null", so its delivery can be seen in the
  // journal as well. The entry precedes the reaction, which puts nested deliveries after it.
  void OnDispatch(Flux::ActionPtr action) override {
    auto named = Flux::As<NamedAction>(action);
    m_journal.push_back(std::to_string(m_id) + ":" + (named ? named->name : std::string("null")));
    if (onAction) onAction(action);
  }
  void RegisterObserver(Flux::IFluxStoreObserver*) override {}
  void UnregisterObserver(Flux::IFluxStoreObserver*) override {}

  std::function<void(const Flux::ActionPtr&)> onAction;

 private:
  int m_id;
  std::vector<std::string>& m_journal;
};

// The stores are not unregistered at the end of a test; the fixture relies on the store map being
// emptied between engine runs, which FluxDispatcherShutdown checks.
class FluxDispatcherTest : public vta::test::EngineFixture {
 protected:
  RecordingStore& Add(int id) {
    m_stores.push_back(std::make_unique<RecordingStore>(id, journal));
    TestDispatcher::Instance().RegisterStore(m_stores.back().get());
    return *m_stores.back();
  }
  // Creates a store that the fixture owns but the dispatcher does not know, for tests that
  // register it later or not at all.
  RecordingStore& Make(int id) {
    m_stores.push_back(std::make_unique<RecordingStore>(id, journal));
    return *m_stores.back();
  }

  // Comes before m_stores so that it is destroyed after the stores that refer to it.
  std::vector<std::string> journal;
  std::vector<std::unique_ptr<RecordingStore>> m_stores;
};

using Journal = std::vector<std::string>;

TEST_F(FluxDispatcherTest, InstanceIsOneObjectAndRefusesASecond) {
  TestDispatcher& first = TestDispatcher::Instance();
  EXPECT_EQ(&first, &TestDispatcher::Instance());
  try {
    TestDispatcher second;
    FAIL() << "a second dispatcher was built";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "An instance of TestDispatcher already exists at TestDispatcher.instance. That's what "
                 "\"Singleton\" means. You can't create another.");
  }
  // The refused construction must leave the existing instance in place.
  EXPECT_EQ(&first, &TestDispatcher::Instance());
}

TEST_F(FluxDispatcherTest, EmptyDispatcherDoesNothing) {
  EXPECT_NO_THROW(TestDispatcher::Instance().Dispatch(Act("a")));
  EXPECT_NO_THROW(TestDispatcher::Instance().Dispatch(nullptr));
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception), 0);
}

TEST_F(FluxDispatcherTest, StoresSeeActionsInAscendingIdOrderWhateverTheRegistrationOrder) {
  Add(8);
  Add(0);
  Add(3);
  TestDispatcher::Instance().Dispatch(Act("a"));
  TestDispatcher::Instance().Dispatch(nullptr);  // delivered like any other action
  EXPECT_EQ(journal, (Journal{"0:a", "3:a", "8:a", "0:null", "3:null", "8:null"}));
}

TEST_F(FluxDispatcherTest, InnerDispatchRunsToItsEndBeforeTheOuterMovesOn) {
  Add(0);
  Add(3).onAction = [](const Flux::ActionPtr& a) {
    // Store 3 also receives "changed"; the name check keeps it from dispatching again without end.
    if (Flux::As<NamedAction>(a)->name == "login") TestDispatcher::Instance().Dispatch(Act("changed"));
  };
  Add(4);
  Add(8);
  TestDispatcher::Instance().Dispatch(Act("login"));
  EXPECT_EQ(journal, (Journal{"0:login", "3:login", "0:changed", "3:changed", "4:changed", "8:changed",
                              "4:login", "8:login"}));
}

TEST_F(FluxDispatcherTest, RegistrationDuringADispatchAppliesFromTheNextDispatch) {
  RecordingStore& late = Make(5);
  RecordingStore& leaving = Add(9);
  // Store 1 runs first in both dispatches. In the first, store 9 is unregistered but still alive
  // and receives the action, while the new store 5 does not. The second goes to 1 and 5.
  Add(1).onAction = [&](const Flux::ActionPtr&) {
    // The reaction runs again in the second dispatch, where registering id 5 once more would
    // throw.
    if (!TestDispatcher::Instance().GetStore(5)) TestDispatcher::Instance().RegisterStore(&late);
    TestDispatcher::Instance().UnregisterStore(&leaving);
  };
  TestDispatcher::Instance().Dispatch(Act("first"));
  TestDispatcher::Instance().Dispatch(Act("second"));
  EXPECT_EQ(journal, (Journal{"1:first", "9:first", "1:second", "5:second"}));
}

TEST_F(FluxDispatcherTest, AStoreDestroyedEarlierInTheDispatchIsSkippedWithAWarning) {
  auto doomed = std::make_unique<RecordingStore>(5, journal);
  TestDispatcher::Instance().RegisterStore(doomed.get());
  Add(1).onAction = [&](const Flux::ActionPtr&) {
    // On the second dispatch the store is already gone and there is nothing left to unregister.
    if (!doomed) return;
    TestDispatcher::Instance().UnregisterStore(doomed.get());
    doomed.reset();
  };
  Add(9);
  TestDispatcher::Instance().Dispatch(Act("first"));
  TestDispatcher::Instance().Dispatch(Act("second"));
  EXPECT_EQ(journal, (Journal{"1:first", "9:first", "1:second", "9:second"}));
  // Exactly one warning: the first dispatch had store 5 on its list and found it destroyed, while
  // the second no longer lists it.
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning,
                        "TestDispatcher: Tried to access store that is no longer available."),
            1);
}

TEST_F(FluxDispatcherTest, RegistryIsKeyedById) {
  auto& d = TestDispatcher::Instance();
  RecordingStore& a = Add(3);
  RecordingStore& b = Make(3);
  try {
    // Refusing the duplicate must not replace the holder of the id, which the GetStore check after
    // the block confirms.
    d.RegisterStore(&b);
    FAIL() << "a taken id was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Tried to register a store with an ID that is already registered");
  }
  EXPECT_EQ(d.GetStore(3), &a);

  // Unregistering goes by id: an object whose id is now held by another store removes that other store.
  d.UnregisterStore(&a);
  d.RegisterStore(&b);
  d.UnregisterStore(&a);
  EXPECT_EQ(d.GetStore(3), nullptr);

  // Null and unknown ids are ignored.
  EXPECT_NO_THROW(d.RegisterStore(nullptr));
  EXPECT_NO_THROW(d.UnregisterStore(nullptr));
  EXPECT_NO_THROW(d.UnregisterStore(&Make(77)));
  EXPECT_EQ(d.GetStore(77), nullptr);
}

TEST_F(FluxDispatcherTest, AFailingStoreStopsTheDispatchAndTheCallerSeesTheError) {
  Add(0);
  // Store 0 has handled the action by now and is not rolled back; store 5 comes after the failure
  // and is not reached.
  Add(2).onAction = [](const Flux::ActionPtr&) { throw std::runtime_error("store broke"); };
  Add(5);
  EXPECT_THROW(TestDispatcher::Instance().Dispatch(Act("a")), std::runtime_error);
  EXPECT_EQ(journal, (Journal{"0:a", "2:a"}));
}

TEST_F(FluxDispatcherTest, DispatchFromAnotherThreadIsDroppedAndLogged) {
  Add(0);
  // The dispatch has to be dropped without throwing, since an exception leaving a thread function
  // ends the process.
  std::thread worker([] { TestDispatcher::Instance().Dispatch(Act("from worker")); });
  // Joining first makes sure the worker is done before the journal and the log are read.
  worker.join();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception, "Trying to dispatch a flux action on a background thread"), 1);
}

// Uses no fixture because it needs two engines one after the other. The store is declared outside
// the block and outlives the first of them.
TEST(FluxDispatcherShutdown, EachEngineRunStartsWithAnEmptyStoreMap) {
  std::vector<std::string> journal;
  RecordingStore store(4, journal);
  {
    engine::Engine first;
    TestDispatcher::Instance().RegisterStore(&store);
    ASSERT_EQ(TestDispatcher::Instance().GetStore(4), &store);
  }
  engine::Engine second;
  EXPECT_EQ(TestDispatcher::Instance().GetStore(4), nullptr);
  // Had id 4 survived from the first run, this would throw because the id is taken.
  EXPECT_NO_THROW(TestDispatcher::Instance().RegisterStore(&store));
}

}  // namespace
