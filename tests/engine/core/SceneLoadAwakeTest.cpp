// Objects made by components while they wake up in a scene that is being loaded.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

struct Spawner : engine::Component {
  void Awake() override { made = engine::SceneObject::Create("Spawned"); }
  engine::SceneObject* made = nullptr;
};

class SceneLoadAwakeTest : public vta::test::EngineFixture {};

TEST_F(SceneLoadAwakeTest, ObjectMadeInAwakeDuringASingleLoadJoinsTheNewScene) {
  Eng().Scenes().Register("Next", [](engine::Scene& s) { s.CreateObject("Spawner")->AddComponent<Spawner>(); });
  engine::Scene* next = Eng().SceneLoader().LoadScene("Next");
  ASSERT_NE(next, nullptr);
  engine::SceneObject* spawner = engine::Find("Spawner");
  ASSERT_NE(spawner, nullptr);
  engine::SceneObject* made = spawner->GetComponent<Spawner>()->made;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetScene(), next);
  // Outside the load, objects go to the active scene again.
  EXPECT_EQ(engine::SceneObject::Create("Later")->GetScene(), Eng().SceneLoader().GetActiveScene());
}

}  // namespace
