// Component singletons: lookup in the loaded scenes, creation from templates, duplicates, and scene changes.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/Toolkit/ComponentSingleton.h"
#include "tests/support/EngineFixture.h"

namespace {

// Exercises how a ComponentSingleton finds, builds and replaces its one instance. The manager
// classes differ in their template and in whether they outlive a scene, so each stands for one
// case. SetUp registers templates and scenes by name; the tests then call Instance(), load scenes
// or tick frames, and check which objects live, what was logged and how often Initialize ran.
// Objects expected to die are held in engine::Ref, which compares equal to null once its target is
// gone, where a raw pointer would dangle.
class CacheManager : public vta::ComponentSingleton<CacheManager> {
 public:
  static constexpr vta::TemplateAttribute Template{"Templates/Cache Manager"};
  void Initialize() override { ++initialized; }
  int initialized = 0;
};

// Its template holds no manager component.
class HollowManager : public vta::ComponentSingleton<HollowManager> {
 public:
  static constexpr vta::TemplateAttribute Template{"Templates/Hollow"};
};

class ParentGate : public vta::ComponentSingleton<ParentGate> {
 public:
  static constexpr vta::TemplateAttribute Template{"Templates/ParentGate"};
  // Ties the gate to the scene it was made in. CacheManager leaves this alone and is carried
  // across scene loads.
  bool m_PersistOnLoad() const override { return false; }
};

// Must be placed in a scene.
class ContentManager : public vta::ComponentSingleton<ContentManager> {};

class UnnamedManager : public vta::ComponentSingleton<UnnamedManager> {
 public:
  static constexpr vta::TemplateAttribute Template{""};
};

class MissingTemplateManager : public vta::ComponentSingleton<MissingTemplateManager> {
 public:
  // SetUp leaves this path unregistered on purpose; the broken-template test registers it halfway
  // through.
  static constexpr vta::TemplateAttribute Template{"Templates/Nowhere"};
};

// Asks for the manager while the scene is still being built, before the managers placed there woke up.
class EarlyCaller : public engine::Component {
 public:
  // Runs during the scene load, so the lookup has to find a manager whose own Awake has not run
  // yet. The result is kept for the test to compare.
  void Awake() override { seen = CacheManager::Instance(); }
  CacheManager* seen = nullptr;
};

class ComponentSingletonTest : public vta::test::EngineFixture {
 protected:
  // The base SetUp goes first, since the registrations below go through the engine it prepares.
  void SetUp() override {
    EngineFixture::SetUp();
    auto& t = Eng().Templates();
    t.Register("Templates/Cache Manager", [](engine::SceneObject& root) { root.AddComponent<CacheManager>(); });
    // Registered but adds nothing to the root, so the template is found and only the component is
    // absent.
    t.Register("Templates/Hollow", [](engine::SceneObject&) {});
    t.Register("Templates/ParentGate", [](engine::SceneObject& root) { root.AddComponent<ParentGate>(); });
    auto& s = Eng().Scenes();
    s.Register("Empty", [](engine::Scene&) {});
    // The order matters: Caller is created first so that it asks before the caches wake, and Cache
    // A comes before Cache B, which makes A the one to keep.
    s.Register("Two caches", [](engine::Scene& scene) {
      scene.CreateObject("Caller")->AddComponent<EarlyCaller>();
      scene.CreateObject("Cache A")->AddComponent<CacheManager>();
      scene.CreateObject("Cache B")->AddComponent<CacheManager>();
    });
    s.Register("With content manager",
               [](engine::Scene& scene) { scene.CreateObject("Content")->AddComponent<ContentManager>(); });
  }
  // Counts over all scenes the loader holds, so a manager carried over from an earlier scene is
  // included. Objects already marked for destruction are left out, as they can still be listed.
  size_t ObjectsNamed(const std::string& name) {
    size_t n = 0;
    for (engine::Scene* scene : Eng().SceneLoader().AllScenes())
      for (engine::SceneObject* o : scene->AllObjects())
        if (o->Name() == name && !o->IsDestroying()) ++n;
    return n;
  }
};

TEST_F(ComponentSingletonTest, InstanceIsBuiltOnceFromItsTemplate) {
  // Asking whether there is an instance must not build one, so this comes before the first
  // Instance() call.
  EXPECT_FALSE(CacheManager::HasInstance());
  CacheManager* first = CacheManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CacheManager::Instance(), first);
  EXPECT_TRUE(CacheManager::HasInstance());
  // The built object carries the full template path as its name, which is what ObjectsNamed
  // searches for below.
  EXPECT_EQ(first->Object().Name(), "Templates/Cache Manager");
  EXPECT_EQ(ObjectsNamed("Templates/Cache Manager"), 1u);
  EXPECT_EQ(first->initialized, 1);
}

TEST_F(ComponentSingletonTest, ManagerSurvivesSceneChangesUnlessItOptsOut) {
  CacheManager* cache = CacheManager::Instance();
  engine::Ref<ParentGate> gate = ParentGate::Instance();
  ASSERT_TRUE(gate);
  Eng().SceneLoader().LoadScene("Empty");
  TickFrames(1);
  EXPECT_EQ(CacheManager::Instance(), cache);
  EXPECT_EQ(gate, nullptr);
  EXPECT_FALSE(ParentGate::HasInstance());
  // Opting out ends only that one instance: the next call builds a new gate in the new scene.
  ParentGate* fresh = ParentGate::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(ParentGate::HasInstance());
}

// EarlyCaller's request during the load settles on Cache A. The later wake-up of A must not count
// as a second manager, while B must go, with a single warning for the whole load.
TEST_F(ComponentSingletonTest, SecondManagerInTheSceneIsDestroyedWithOneWarning) {
  Eng().SceneLoader().LoadScene("Two caches");
  engine::SceneObject* caller = engine::Find("Caller");
  ASSERT_NE(caller, nullptr);
  CacheManager* kept = caller->GetComponent<EarlyCaller>()->seen;
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(CacheManager::Instance(), kept);
  EXPECT_EQ(kept->Object().Name(), "Cache A");
  EXPECT_EQ(engine::Find("Cache B"), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning,
                        "There is more than one instance of Singleton of type \"CacheManager\". Keeping the first. "
                        "Destroying the others."),
            1);
  EXPECT_EQ(kept->initialized, 1);  // registered early, initialized once when it woke up
  TickFrames(1);
  EXPECT_EQ(engine::FindObjectsOfType<CacheManager>().size(), 1u);
}

// The duplicate is added when an instance already exists, outside any scene load. Its whole object
// goes, not just the component, which is why the Ref is to the SceneObject.
TEST_F(ComponentSingletonTest, LaterManagerRemovesItself) {
  CacheManager* first = CacheManager::Instance();
  engine::Ref<engine::SceneObject> extra = engine::SceneObject::Create("Extra");
  extra->AddComponent<CacheManager>();
  TickFrames(1);
  EXPECT_EQ(extra, nullptr);
  EXPECT_EQ(CacheManager::Instance(), first);
}

TEST_F(ComponentSingletonTest, ManagerWithoutTemplateMustBeInAScene) {
  // Taken before the lookup, to show that a failed one leaves no half-made object in the scene.
  const size_t before = Eng().SceneLoader().GetActiveScene()->AllObjects().size();
  EXPECT_EQ(ContentManager::Instance(), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "ContentManager"), 1);
  EXPECT_EQ(Eng().SceneLoader().GetActiveScene()->AllObjects().size(), before);
  EXPECT_FALSE(ContentManager::HasInstance());

  Eng().SceneLoader().LoadScene("With content manager");
  // The earlier failure is not remembered: once a scene supplies the component, the same call
  // finds it.
  ContentManager* found = ContentManager::Instance();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Object().Name(), "Content");
}

TEST_F(ComponentSingletonTest, BrokenTemplateAttributesLogAndCreateNothing) {
  EXPECT_EQ(UnnamedManager::Instance(), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "UnnamedManager"), 1);
  EXPECT_EQ(MissingTemplateManager::Instance(), nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Templates/Nowhere"), 1);
  EXPECT_EQ(ObjectsNamed("Templates/Nowhere"), 0u);
  // A failed lookup changes nothing: the next call tries again.
  Eng().Templates().Register("Templates/Nowhere",
                             [](engine::SceneObject& root) { root.AddComponent<MissingTemplateManager>(); });
  EXPECT_NE(MissingTemplateManager::Instance(), nullptr);
}

TEST_F(ComponentSingletonTest, TemplateWithoutTheComponentGetsOneAdded) {
  HollowManager* made = HollowManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Object().Name(), "Templates/Hollow");
  // The missing component is made up for, but not silently: one warning names the type.
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "HollowManager"), 1);
  EXPECT_EQ(HollowManager::Instance(), made);
}

TEST_F(ComponentSingletonTest, DestroyedManagerIsReplacedOnTheNextCall) {
  CacheManager* first = CacheManager::Instance();
  engine::Destroy(&first->Object());
  // Destroy is deferred, so a frame has to pass before the instance counts as gone. From here on
  // first dangles, and nothing is compared with it.
  TickFrames(1);
  EXPECT_FALSE(CacheManager::HasInstance());
  CacheManager* second = CacheManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ObjectsNamed("Templates/Cache Manager"), 1u);
}

}  // namespace
