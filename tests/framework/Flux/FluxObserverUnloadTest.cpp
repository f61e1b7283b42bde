// Observer components of a scene-bound store, unloaded with the store's scene: whichever of the two goes
// first, the observer's deactivation must not build a fresh store (nor crash on the one that left).

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxBaseComponentRenderer.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "framework/Flux/FluxDispatcher.h"
#include "tests/support/EngineFixture.h"

namespace {

class UnloadDispatcher : public Flux::FluxDispatcher<UnloadDispatcher> {};

class SceneStore : public Flux::FluxBaseComponentStore<SceneStore> {
 public:
  int FluxStoreID() const override { return 2; }
  Flux::IFluxDispatcher& Dispatcher() override { return UnloadDispatcher::Instance(); }
  void OnDispatch(Flux::ActionPtr) override {}
};

class StoreRenderer : public Flux::FluxBaseComponentRenderer {
 public:
  // Instance() creates a store when there is none. If deactivation asked for the store this way
  // after it had left, it would bring a new one to life, which is what these tests rule out.
  Flux::IFluxStore* Store() override { return SceneStore::Instance(); }
  void Refresh(Flux::EventPtr) override { ++refreshes; }
  int refreshes = 0;
};

// The same observer on the worker base class, so that both component kinds go through the same
// cases.
class StoreWorker : public Flux::FluxBaseComponentWorker {
 public:
  Flux::IFluxStore* Store() override { return SceneStore::Instance(); }
  void Refresh(Flux::EventPtr) override { ++refreshes; }
  int refreshes = 0;
};

// (observer is a worker, the store's object comes first in the scene)
class FluxObserverUnloadTest : public vta::test::EngineFixture,
                               public ::testing::WithParamInterface<std::tuple<bool, bool>> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    const auto [worker, storeFirst] = GetParam();
    // The two flags are captured by value because the builder runs when the scene is loaded, after
    // SetUp has returned.
    Eng().Scenes().Register("Room", [worker, storeFirst](engine::Scene& s) {
      auto addObserver = [&] {
        engine::SceneObject* o = s.CreateObject("Observer");
        if (worker)
          o->AddComponent<StoreWorker>();
        else
          o->AddComponent<StoreRenderer>();
      };
      // The observer is created on exactly one side of the store, which sets the order of the two
      // objects in the scene.
      if (!storeFirst) addObserver();
      s.CreateObject("Store")->AddComponent<SceneStore>();
      if (storeFirst) addObserver();
    });
    Eng().Scenes().Register("Elsewhere", [](engine::Scene&) {});
  }
};

TEST_P(FluxObserverUnloadTest, UnloadLeavesNoStoreBehind) {
  Eng().SceneLoader().LoadScene("Room");
  TickFrames(2);
  ASSERT_TRUE(SceneStore::InstanceExists());
  Eng().SceneLoader().LoadScene("Elsewhere");
  TickFrames(2);
  EXPECT_FALSE(SceneStore::InstanceExists()) << "deactivating the observer built a new store";
  EXPECT_EQ(UnloadDispatcher::Instance().GetStore(2), nullptr);
  // A store made on demand sits on an object named after its type, while the scene's own object is
  // called "Store". Finding "SceneStore" would therefore reveal one built during the unload.
  EXPECT_EQ(engine::Find("SceneStore"), nullptr);
}

TEST_P(FluxObserverUnloadTest, DeactivatedObserverIsNoLongerRefreshed) {
  Eng().SceneLoader().LoadScene("Room");
  TickFrames(1);
  SceneStore* store = SceneStore::Instance();
  engine::SceneObject* observer = engine::Find("Observer");
  ASSERT_NE(observer, nullptr);
  // Reads the counter of whichever component this run added; the renderer lookup gives null in the
  // worker runs.
  auto refreshes = [&] {
    if (auto* r = observer->GetComponent<StoreRenderer>()) return r->refreshes;
    return observer->GetComponent<StoreWorker>()->refreshes;
  };
  EXPECT_EQ(refreshes(), 1);  // Refresh(null) on registration
  store->EmitChanges();
  EXPECT_EQ(refreshes(), 2);
  // The count goes 1 on registration, 2 after the first emission, and stays 2 while inactive.
  // Activation registers again and brings its own null refresh, 3, and the last emission makes it
  // 4.
  observer->SetActive(false);
  store->EmitChanges();
  EXPECT_EQ(refreshes(), 2);
  observer->SetActive(true);
  EXPECT_EQ(refreshes(), 3);
  store->EmitChanges();
  EXPECT_EQ(refreshes(), 4);
}

// Combine covers all four pairs. The tuple (true, false), for example, is named
// "WorkerBeforeStore": the observer is a worker and is created before the store.
INSTANTIATE_TEST_SUITE_P(RendererAndWorker, FluxObserverUnloadTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) ? "Worker" : "Renderer") +
                                  (std::get<1>(info.param) ? "AfterStore" : "BeforeStore");
                         });

}  // namespace
