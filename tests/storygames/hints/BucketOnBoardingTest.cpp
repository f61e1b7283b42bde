// The catch game's item introduction panel: at most three good and three bad items, popped in under
// their captions one group after the other.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "storygames/hints/BucketOnBoarding.h"
#include "storygames/kit/GameSprites.h"
#include "storygames/kit/PoolManager.h"
#include "tests/support/games/StoryGameFixture.h"

namespace vta::test {
namespace {

using BucketOnBoardingTest = StoryGameFixture;

// Builds the panel by hand, loads more good items than it takes and fewer bad ones, then samples
// the pop-in twice: once when the good group has finished and once when the bad group has.
TEST_F(BucketOnBoardingTest, LoadsAtMostThreeOfEachAndShowsTheGoodOnesFirst) {
  // LoadItems makes its items from this template, so it is registered first. The Image holds the
  // item's sprite, and the transform's scale drives the pop-in.
  Eng().Templates().Register("Templates/Test/Item", [](engine::SceneObject& root) {
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Image>();
  });
  engine::SceneObject* object = engine::SceneObject::Create("Hints");
  object->AddComponent<engine::RectTransform>();
  auto* panel = object->AddComponent<BucketOnBoarding>();
  engine::SceneObject* items = engine::SceneObject::Create("Items", &object->GetTransform());
  panel->m_ItemsPanel = items;
  panel->m_GoodGroup = &engine::SceneObject::Create("Good", &items->GetTransform())->GetTransform();
  panel->m_BadGroup = &engine::SceneObject::Create("Bad", &items->GetTransform())->GetTransform();
  panel->m_Recycler = &engine::SceneObject::Create("Recycler", &object->GetTransform())->GetTransform();
  // Both captions start at alpha 0, so an alpha of 1 later on can come only from the panel's own
  // fade.
  for (auto* caption : {&panel->m_Correct, &panel->m_Wrong}) {
    engine::SceneObject* c = engine::SceneObject::Create("Caption", &items->GetTransform());
    c->AddComponent<engine::RectTransform>();
    *caption = c->AddComponent<engine::Image>();
    (*caption)->color = engine::Color(1, 1, 1, 0);
  }
  panel->m_ItemTemplate = "Templates/Test/Item";

  auto item = [] {
    auto sprite = std::make_shared<AnimatedSprite>();
    sprite->SpriteList = {MakeSolidSprite({10, 200, 10, 255})};
    return sprite;
  };
  // Four good items exceed the limit of three and two bad ones stay below it. The pool is sized by
  // what is kept, 3 + 2 = 5, not by the six items passed in.
  panel->LoadItems({item(), item(), item(), item()}, {item(), item()});
  ASSERT_EQ(panel->GoodImages().size(), 3u);
  ASSERT_EQ(panel->BadImages().size(), 2u);
  EXPECT_EQ(PoolingSystem::PoolManager::GetPool("Onboarding")->Options("Templates/Test/Item")->PreLoad, 5);
  EXPECT_EQ(panel->GoodImages()[0]->GetTransform().Parent(), panel->m_GoodGroup.Get());
  EXPECT_FLOAT_EQ(panel->GoodImages()[0]->GetTransform().LocalScale().x, 0);
  EXPECT_NE(panel->GoodImages()[0]->sprite, nullptr);

  // The steps add up to 2.1 s, so 2.2 s samples just after the good items reach full size and
  // before the bad caption has begun to show.
  TickSeconds(2.2f);  // 0.5 s, the good caption 0.3 s, 0.3 s, the good items 1 s
  EXPECT_NEAR(panel->m_Correct->color.a, 1, 1e-3);
  EXPECT_NEAR(panel->GoodImages()[2]->GetTransform().LocalScale().x, 1, 1e-3);
  EXPECT_NEAR(panel->m_Wrong->color.a, 0, 1e-3);
  EXPECT_NEAR(panel->BadImages()[0]->GetTransform().LocalScale().x, 0, 1e-3);
  // At 4.9 s in total the bad group has run through the same steps.
  TickSeconds(2.7f);
  EXPECT_NEAR(panel->m_Wrong->color.a, 1, 1e-3);
  EXPECT_NEAR(panel->BadImages()[1]->GetTransform().LocalScale().x, 1, 1e-3);

  panel->CloseItems();
  EXPECT_FALSE(items->ActiveSelf());
}

}  // namespace
}  // namespace vta::test
