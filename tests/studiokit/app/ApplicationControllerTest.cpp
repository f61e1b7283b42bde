// The studio application object: its singleton rules, the current view and its events, focus and pause,
// scene singletons, and the hierarchy helpers.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "studiokit/app/BaseApplicationController.h"
#include "studiokit/app/OnEnableAction.h"
#include "studiokit/app/SceneSingleton.h"
#include "studiokit/ui/UIView.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::StudioKit;

// Exercises a controller singleton that outlives scene loads and also hosts the current view,
// along with per-scene singletons, an action component and the hierarchy and sorted-insert
// helpers. The fixture registers scenes as builder functions; a test loads one by name and ticks
// frames so that components wake and views reach their host. A new view becomes current by itself
// after a tick, with the unload event raised before the load event. The helper tests at the end
// need none of these scenes.
class ApplicationController : public BaseApplicationController<ApplicationController> {};
// Shares the singleton slot of ApplicationController, because the base template is instantiated
// for that class. One object of each class therefore counts as two instances.
class SecondController : public ApplicationController {};

class View : public UIView {
 public:
  int initialized = 0;
  // Counts the calls so that tests can check that a view is initialized once, and not before a
  // host exists.
  void InitAfterRegistration() override { ++initialized; }
};

class DriveManager : public SceneSingleton<DriveManager> {};

class ApplicationControllerTest : public vta::test::EngineFixture {
 protected:
  // The base set-up comes first because the engine is used right after it. Registering stores only
  // the builders; the objects come into being when a scene is loaded.
  void SetUp() override {
    EngineFixture::SetUp();
    Eng().Scenes().Register("Menu", [](engine::Scene&) {
      engine::SceneObject::Create("App")->AddComponent<ApplicationController>();
    });
    Eng().Scenes().Register("Drive", [](engine::Scene&) {
      engine::SceneObject* root = engine::SceneObject::Create("Root");
      // The controller sits below "Root" so that a test can look up "Root/App" after the component
      // has removed itself.
      engine::SceneObject::Create("App", &root->GetTransform())->AddComponent<SecondController>();
      engine::SceneObject::Create("Manager")->AddComponent<DriveManager>();
    });
    Eng().Scenes().Register("Twins", [this](engine::Scene&) {
      engine::SceneObject::Create("A")->AddComponent<ApplicationController>();
      engine::SceneObject::Create("B")->AddComponent<ApplicationController>();
      // Read while the scene is still being built, when neither controller has woken and
      // registered itself, so the getter has to search.
      seenWhileBuilding = ApplicationController::Instance();
    });
  }
  View* AddView(const char* name) { return engine::SceneObject::Create(name)->AddComponent<View>(); }

  // "loaded:<name>" / "unloaded:<name or none>" in the order raised.
  void Record(ViewHost& host) {
    host.OnViewLoaded.Connect([this](UIView* v) { events.push_back("loaded:" + v->Object().Name()); });
    // The unload event can carry null, when no view was current or the old one was destroyed, so
    // the name is read only from a real view. The load handler above relies on a non-null view.
    host.OnViewUnloaded.Connect(
        [this](UIView* v) { events.push_back("unloaded:" + (v ? v->Object().Name() : std::string("none"))); });
  }

  std::vector<std::string> events;
  ApplicationController* seenWhileBuilding = nullptr;
};

TEST_F(ApplicationControllerTest, CurrentViewAndItsEvents) {
  Eng().SceneLoader().LoadScene("Menu");
  ApplicationController* app = ApplicationController::Instance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(ViewHost::Active(), app);
  Record(*app);

  app->SetCurrentView(nullptr);
  View* first = AddView("First");
  TickFrames(1);
  EXPECT_EQ(app->CurrentView(), first);
  EXPECT_EQ(first->initialized, 1);
  // Setting the view that is already current raises no second load and does not initialize it
  // again.
  app->SetCurrentView(first);
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded:none", "loaded:First"}));

  engine::DestroyImmediate(&first->Object());
  // A destroyed view reads as null at once. The next load then reports "unloaded:none", so
  // listeners never get a pointer to the dead view.
  EXPECT_EQ(app->CurrentView(), nullptr);
  View* second = AddView("Second");
  TickFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded:none", "loaded:First", "unloaded:none", "loaded:Second"}));
  View* third = AddView("Third");
  TickFrames(1);
  EXPECT_EQ(events.back(), "loaded:Third");
  EXPECT_EQ(events[events.size() - 2], "unloaded:Second");
  EXPECT_EQ(second->initialized, 1);
  EXPECT_EQ(third->initialized, 1);
}

TEST_F(ApplicationControllerTest, AViewWaitsForTheApplicationObject) {
  View* early = AddView("Early");
  TickFrames(3);
  EXPECT_EQ(early->initialized, 0);
  EXPECT_EQ(ApplicationController::Instance(), nullptr) << "the one search found nothing";
  engine::SceneObject::Create("App")->AddComponent<ApplicationController>();
  // No tick is needed here: the new component is available as the instance as soon as it has been
  // added, despite the earlier empty search.
  EXPECT_NE(ApplicationController::Instance(), nullptr);
  // One frame is enough for the waiting view to become current, although it was created before its
  // host.
  TickFrames(1);
  EXPECT_EQ(ApplicationController::Instance()->CurrentView(), early);
  TickFrames(2);
  EXPECT_EQ(early->initialized, 1);
}

TEST_F(ApplicationControllerTest, ALaterApplicationObjectDestroysOnlyItsComponent) {
  Eng().SceneLoader().LoadScene("Menu");
  ApplicationController* first = ApplicationController::Instance();
  Eng().SceneLoader().LoadScene("Drive");
  TickFrames(1);
  EXPECT_EQ(ApplicationController::Instance(), first) << "the first survives the scene load";
  // The message names the class of the rejected object, SecondController, not the class that owns
  // the singleton slot.
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Trying to instantiate a second instance of singleton class "
                                                 "SecondController. Additional Instance was destroyed"),
            1);
  engine::SceneObject* later = engine::Find("Root/App");
  ASSERT_NE(later, nullptr) << "only the component goes";
  EXPECT_EQ(later->GetComponent<SecondController>(), nullptr);
  // The rejected controller must not stay behind as the active view host, or views would register
  // with a removed component.
  EXPECT_EQ(ViewHost::Active(), first);
}

TEST_F(ApplicationControllerTest, TwoCandidatesInOneSceneGiveNone) {
  Eng().SceneLoader().LoadScene("Twins");
  // With two candidates the search returns null instead of picking one, and logs the number it
  // found.
  EXPECT_EQ(seenWhileBuilding, nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Expected exactly 1 ApplicationController but found 2."), 1);
  // Once they wake, the first registers and the second removes itself.
  TickFrames(1);
  ASSERT_NE(ApplicationController::Instance(), nullptr);
  EXPECT_EQ(ApplicationController::Instance()->Object().Name(), "A");
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Trying to instantiate a second instance"), 1);
  // The object "B" remains but its component is gone, so once "A" is destroyed no controller is
  // left for a new search to find.
  EXPECT_EQ(engine::FindObjectsOfType<ApplicationController>().size(), 1u);
  // After the instance is destroyed the next read searches again.
  engine::DestroyImmediate(&engine::Find("A")->GetTransform().Object());
  EXPECT_FALSE(ApplicationController::IsInitialized());
  EXPECT_FALSE(ApplicationController::ConfirmInitialized());
}

TEST_F(ApplicationControllerTest, FocusAndPauseAreLoggedAndRaised) {
  Eng().SceneLoader().LoadScene("Menu");
  ApplicationController* app = ApplicationController::Instance();
  std::vector<std::string> seen;
  app->OnFocusing.Connect([&](bool f) { seen.push_back(f ? "focus" : "blur"); });
  app->OnPausing.Connect([&](bool p) { seen.push_back(p ? "pause" : "resume"); });
  // The callbacks are called directly, so the test needs no real change of window focus.
  app->OnApplicationFocus(false);
  app->OnApplicationPause(true);
  EXPECT_EQ(seen, (std::vector<std::string>{"blur", "pause"}));
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "On Application Focus: Focus Status = False"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "On Application Pause: Pause Status = True"), 1);
  EXPECT_TRUE(app->enableSaveGame);
  EXPECT_EQ(app->saveLoadManager, nullptr);
}

TEST_F(ApplicationControllerTest, SceneSingletonsBelongToTheirScene) {
  Eng().SceneLoader().LoadScene("Drive");
  DriveManager* manager = DriveManager::Instance();
  ASSERT_NE(manager, nullptr);
  DriveManager* newer = engine::SceneObject::Create("Newer")->AddComponent<DriveManager>();
  // The newest object takes over here, the reverse of the application controller, where the first
  // one stays.
  EXPECT_EQ(DriveManager::Instance(), newer);
  Eng().SceneLoader().LoadScene("Menu");
  TickFrames(1);
  // Both managers belonged to the scene that was left, so the getter must give null and not a
  // pointer to a destroyed object.
  EXPECT_EQ(DriveManager::Instance(), nullptr);
}

TEST_F(ApplicationControllerTest, OnEnableActionRunsItsActionsOnCreation) {
  int runs = 0;
  {
    // Waking is held back until this scope closes. That lets the action and the `onAwake` flag,
    // both set after AddComponent, still take effect.
    engine::Engine::BuildScope scope(Eng().SceneLoader().GetActiveScene());
    auto* action = engine::SceneObject::Create("Action")->AddComponent<OnEnableAction>();
    action->actions.push_back([&] { ++runs; });
    auto* quiet = engine::SceneObject::Create("Quiet")->AddComponent<OnEnableAction>();
    quiet->onAwake = false;
    quiet->actions.push_back([&] { runs += 10; });
  }
  // The result is 1 and not 11: the quiet component was created as well but did not run its
  // action.
  EXPECT_EQ(runs, 1);
  engine::Find("Quiet")->GetComponent<OnEnableAction>()->Execute();
  // An explicit Execute runs the actions even with `onAwake` off, adding 10 to the 1 from before.
  EXPECT_EQ(runs, 11);
}

class HierarchyTest : public vta::test::EngineFixture {};

TEST_F(HierarchyTest, PathsWalksAndLayers) {
  engine::SceneObject* root = engine::SceneObject::Create("Root");
  engine::SceneObject* arm = engine::SceneObject::Create("Arm", &root->GetTransform());
  engine::SceneObject* hand = engine::SceneObject::Create("Hand", &arm->GetTransform());
  engine::SceneObject* leg = engine::SceneObject::Create("Leg", &root->GetTransform());
  engine::SceneObject* foot = engine::SceneObject::Create("Foot", &leg->GetTransform());

  EXPECT_EQ(SceneObjectExtensions::GetFullPath(*hand), "Root/Arm/Hand");
  // The arguments are the separator and a prefix. A path of a single node contains no separator,
  // so only the prefix shows.
  EXPECT_EQ(TransformExtensions::GetFullPath(root->GetTransform(), "/", ">"), ">Root");
  EXPECT_EQ(SceneObjectExtensions::GetParentRoot(&hand->GetTransform()), &root->GetTransform());
  // The relation spans any number of levels, here two, and a node counts as related to itself.
  // Nodes on different branches, such as Hand and Foot, are not related.
  EXPECT_TRUE(TransformExtensions::IsParentOrChildOf(root->GetTransform(), hand->GetTransform()));
  EXPECT_TRUE(TransformExtensions::IsParentOrChildOf(hand->GetTransform(), hand->GetTransform()));
  EXPECT_FALSE(TransformExtensions::IsParentOrChildOf(hand->GetTransform(), foot->GetTransform()));

  std::vector<std::string> order;
  for (engine::Transform* t : TransformExtensions::EnumerateHierarchy(&root->GetTransform()))
    order.push_back(t->Object().Name());
  // A depth-first walk would give Root, Arm, Hand, Leg, Foot instead.
  EXPECT_EQ(order, (std::vector<std::string>{"Root", "Arm", "Leg", "Hand", "Foot"})) << "breadth first";

  const std::unordered_set<const engine::Transform*> ignore{&arm->GetTransform()};
  order.clear();
  for (engine::Transform* t : TransformExtensions::EnumerateHierarchy(&root->GetTransform(), &ignore))
    order.push_back(t->Object().Name());
  EXPECT_EQ(order, (std::vector<std::string>{"Root", "Leg", "Foot"})) << "an ignored node hides its children";

  std::map<engine::SceneObject*, int> cache;
  hand->SetLayer(3);
  SceneObjectExtensions::SetLayerRecursively(&root->GetTransform(), 5, cache);
  EXPECT_EQ(cache.size(), 5u);
  // The cache keeps the layer each object had before the change, which is what a caller needs to
  // restore it. Hand was on layer 3 and is recorded as 3, while the whole tree moves to layer 5.
  EXPECT_EQ(cache[hand], 3);
  EXPECT_EQ(foot->Layer(), 5);

  try {
    SceneObjectExtensions::SetLayerRecursively(nullptr, 1);
    // Reached only if nothing was thrown. The try block is used in place of EXPECT_THROW because
    // the parameter name and the message are checked too.
    ADD_FAILURE() << "no error";
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.paramName, "root");
    EXPECT_EQ(std::string(e.what()), "Root transform can't be null. (Parameter 'root')");
  }
  try {
    // Passing null for the ignore set explicitly is an error, unlike leaving the argument out.
    TransformExtensions::EnumerateHierarchy(&root->GetTransform(), nullptr);
    ADD_FAILURE() << "no error";
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.paramName, "ignore");
    EXPECT_NE(std::string(e.what()).find("Ignore collection can't be null, use EnumerateHierarchy(root) instead."),
              std::string::npos);
  }
  EXPECT_THROW(TransformExtensions::EnumerateHierarchy(nullptr), ArgumentNullError);
}

TEST(Extensions, SortedInsert) {
  struct Case {
    std::vector<int> list;
    int value;
    size_t index;
  } cases[] = {
      {{}, 5, 0}, {{1, 3, 5}, 9, 3}, {{1, 3, 5}, 0, 0}, {{1, 3, 5}, 4, 2}, {{1, 3, 5}, 3, 1},
  };
  for (auto& c : cases) {
    std::vector<int> list = c.list;
    // The return value is the index where the item landed. For {1, 3, 5}, 4 lands at 2, and a
    // duplicate 3 lands at 1, in front of the equal item.
    EXPECT_EQ(Extensions::SortedInsert(list, c.value), c.index);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  }
  std::vector<int> descending{9, 5, 1};
  // The comparator must be the one the list is already sorted by. With greater, 7 goes between 9
  // and 5, at index 1.
  EXPECT_EQ(Extensions::SortedInsert(descending, 7, std::greater<int>()), 1u);
}

}  // namespace
