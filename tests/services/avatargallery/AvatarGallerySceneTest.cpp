// The avatar gallery scene as the app loads it, driven by taps: tiles in view show, those past the edge of
// the screen stay hidden, a locked tile opens the purchase panel and the buy button spends the stars,
// unlocks and selects the avatar; a tap outside the panel closes it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/ServicesScenes.h"
#include "services/accounts/Child.h"
#include "services/accounts/VTAvatarDictionary.h"
#include "services/avatargallery/AvatarGalleryModelRenderer.h"
#include "services/userstore/UserStore.h"
#include "shell/ShellTemplates.h"
#include "tests/services/ServiceClientFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

using AvatarGallery::AvatarGalleryModelRenderer;

class AvatarGallerySceneTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    RegisterServicesScenes(Eng().Scenes());
    UserStore::Instance();
    Frames(1);
    ASSERT_NE(Child::Current(), nullptr);
    VTDispatcher::Instance().Dispatch(std::make_shared<VTAddStars>(60, "test"));
    ASSERT_NE(Eng().SceneLoader().LoadScene("AvatarGalleryScene"), nullptr);
    EnsureEventSystem();
    Frames(3);
  }

  static std::string Tile(const std::string& name) { return "AvatarGallery/Scroll/Content/" + name; }
  static AvatarGalleryModelRenderer* TileOf(const std::string& name) {
    engine::SceneObject* object = engine::Find(Tile(name));
    return object ? object->GetComponent<AvatarGalleryModelRenderer>() : nullptr;
  }
  static engine::Animator* Panel() {
    return engine::Find("AvatarGallery/PurchasePanel")->GetComponent<engine::Animator>();
  }
  static std::string Text(const std::string& path) { return engine::Find(path)->GetComponent<engine::Text>()->text; }
};

TEST_F(AvatarGallerySceneTest, TilesInViewShowAndThoseBeyondTheEdgeStayHidden) {
  for (const char* name : {"Scuba", "Pilot", "Warrior"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(TileOf(name), nullptr);
    EXPECT_TRUE(TileOf(name)->IsVisible);
    EXPECT_NE(engine::Find(Tile(name) + "/Button"), nullptr);
  }
  // The last tile lies past the right edge of the screen until the list scrolls.
  ASSERT_NE(TileOf("Climber"), nullptr);
  EXPECT_FALSE(TileOf("Climber")->IsVisible);
  EXPECT_EQ(engine::Find(Tile("Climber") + "/Button"), nullptr);
  EXPECT_EQ(Text("AvatarGallery/Stars"), "60");
}

// A chosen avatar's tile comes wholly into view, the list scrolling as far as it can (the middle of the
// view, or the end of the list), and the row stays at its height.
TEST_F(AvatarGallerySceneTest, AChosenAvatarsTileComesWhollyIntoView) {
  auto screenRect = [](const std::string& name) { return engine::RectTransformUtility::ScreenRectOf(*engine::Find(Tile(name))); };
  const float rowMiddle = screenRect("Pilot").Center().y;
  for (AvatarModelType chosen : {AvatarModelType::Pilot, AvatarModelType::Robot, AvatarModelType::Climber, AvatarModelType::Scuba}) {
    const std::string name = AvatarModelTypeExtensions::Name(chosen);
    SCOPED_TRACE(name);
    VTDispatcher::Instance().Dispatch(std::make_shared<VTUnlockAvatar>(static_cast<int>(chosen)));
    VTDispatcher::Instance().Dispatch(std::make_shared<VTSelectAvatar>(static_cast<int>(chosen)));
    RunFor(1.2f);
    const engine::Rect tile = screenRect(name);
    EXPECT_GE(tile.xMin(), 0);
    EXPECT_LE(tile.xMax(), static_cast<float>(engine::Screen::Width()));
    EXPECT_FLOAT_EQ(tile.Center().y, rowMiddle);
    EXPECT_NE(engine::Find(Tile(name) + "/Button"), nullptr) << "shown";
  }
  // The robot, in the middle of the list, is in the middle of the view.
  VTDispatcher::Instance().Dispatch(std::make_shared<VTSelectAvatar>(static_cast<int>(AvatarModelType::Robot)));
  RunFor(1.2f);
  EXPECT_NEAR(screenRect("Robot").Center().x, static_cast<float>(engine::Screen::Width()) / 2, 1);
}

TEST_F(AvatarGallerySceneTest, BuyingALockedAvatarSpendsTheStarsAndSelectsIt) {
  auto child = Child::Current();
  const int warrior = static_cast<int>(AvatarModelType::Warrior);
  ASSERT_FALSE(child->AvatarUnlocked(warrior));

  Tap(Tile("Warrior") + "/Button");
  Frames(2);
  EXPECT_TRUE(Panel()->GetBool("Panel_ON"));
  EXPECT_NE(engine::Find("AvatarGallery/PurchasePanel/Window"), nullptr);
  EXPECT_EQ(Text("AvatarGallery/PurchasePanel/Window/Price"), "50");
  EXPECT_NE(engine::Find("AvatarGallery/Blocker"), nullptr);

  Tap("AvatarGallery/PurchasePanel/Window/BuyButton");
  Frames(2);
  EXPECT_TRUE(child->AvatarUnlocked(warrior));
  EXPECT_EQ(child->AvatarID(), warrior);
  EXPECT_EQ(child->Stars(), 10);
  EXPECT_EQ(Text("AvatarGallery/Stars"), "10");
  EXPECT_FALSE(Panel()->GetBool("Panel_ON"));
  EXPECT_EQ(engine::Find("AvatarGallery/Blocker"), nullptr);

  // Too few stars for the robot: the panel stays open until a tap outside it.
  Tap(Tile("Robot") + "/Button");
  Frames(2);
  Tap("AvatarGallery/PurchasePanel/Window/BuyButton");
  Frames(2);
  EXPECT_FALSE(child->AvatarUnlocked(static_cast<int>(AvatarModelType::Robot)));
  EXPECT_EQ(child->Stars(), 10);
  EXPECT_TRUE(Panel()->GetBool("Panel_ON"));
  TapAt({20, 20});
  Frames(2);
  EXPECT_FALSE(Panel()->GetBool("Panel_ON"));
  EXPECT_EQ(engine::Find("AvatarGallery/PurchasePanel/Window"), nullptr);
}

}  // namespace
}  // namespace vta::test
