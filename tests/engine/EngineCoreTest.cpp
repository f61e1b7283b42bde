/*
 * Checks that a scene object created with a name gives the same name back.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using vta::test::EngineFixture;

class CoreTest : public EngineFixture {};

TEST_F(CoreTest, Smoke) {
  SceneObject* o = SceneObject::Create("A");
  EXPECT_EQ(o->Name(), "A");
}
