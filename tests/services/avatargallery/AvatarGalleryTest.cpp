// The avatar gallery against the real user store: tile taps, the purchase panel and the star spend.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/accounts/Child.h"
#include "services/avatargallery/AvatarGalleryMainRenderer.h"
#include "services/avatargallery/AvatarGalleryModelRenderer.h"
#include "services/userstore/UserStore.h"
#include "shell/ShellTemplates.h"
#include "tests/services/ServiceClientFixture.h"
#include "tests/support/ActionRecorder.h"

namespace vta::test {
namespace {

using AvatarGallery::AvatarGalleryMainRenderer;
using AvatarGallery::AvatarGalleryModelRenderer;

// The avatar actions recorded, in the order the stores saw them.
std::vector<std::string> AvatarActions(const ActionRecorder& recorder) {
  // Flux::As yields null for an action of another type, so each action adds at most the entry for
  // its own kind, and other actions leave no trace. A spend of 10 stars reads "use 10 Purchased
  // Avatar Robot".
  std::vector<std::string> seen;
  for (const auto& action : recorder.actions) {
    if (auto use = Flux::As<VTUseStars>(action)) seen.push_back("use " + std::to_string(use->Amount) + " " + use->Reason);
    if (auto unlock = Flux::As<VTUnlockAvatar>(action)) seen.push_back("unlock " + std::to_string(unlock->AvatarID));
    if (auto select = Flux::As<VTSelectAvatar>(action)) seen.push_back("select " + std::to_string(select->AvatarID));
    if (auto panel = Flux::As<VTOpenAvatarPurchasePanel>(action))
      seen.push_back("panel " + std::to_string(panel->AvatarID) + " " + std::to_string(panel->StarCost));
  }
  return seen;
}

// Builds the gallery and two tiles by hand, without loading a scene, and calls their handlers
// directly. The user store behind them is the real one.
class AvatarGalleryTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    UserStore::Instance();
    Frames(1);
    ASSERT_NE(Child::Current(), nullptr);
    // Attached once the store and its child are up, so their start-up is not in the log.
    log.Attach();
    auto* root = engine::SceneObject::Create("Gallery");
    gallery = root->AddComponent<AvatarGalleryMainRenderer>();
    scuba = AddTile(AvatarModelType::Scuba, 0);
    robot = AddTile(AvatarModelType::Robot, 10);
    Frames(2);
  }
  void TearDown() override {
    // The recorder is a member of the fixture, so it is taken off before the surroundings it
    // listens to are torn down.
    log.Detach();
    ServiceClientFixture::TearDown();
  }
  AvatarGalleryModelRenderer* AddTile(AvatarModelType id, int cost) {
    auto* tile = engine::SceneObject::Create("Tile")->AddComponent<AvatarGalleryModelRenderer>();
    tile->m_AvatarID = id;
    tile->m_StarCost = cost;
    // No scene fills this list here, so each tile is entered under its avatar's id.
    gallery->m_ModelRenderers.Add({id, engine::Ref<AvatarGalleryModelRenderer>(tile)});
    return tile;
  }
  // Sets an exact balance by spending what is there and adding the wanted amount: from 9 to 10 it
  // spends 9, then adds 10. Zero amounts are skipped. Clearing the log at the end hides these
  // actions from the checks.
  void GiveStars(int stars) {
    const int have = Child::Current()->Stars();
    if (have > 0) VTDispatcher::Instance().Dispatch(std::make_shared<VTUseStars>(have, "reset"));
    if (stars > 0) VTDispatcher::Instance().Dispatch(std::make_shared<VTAddStars>(stars, "test"));
    ASSERT_EQ(Child::Current()->Stars(), stars);
    log.Clear();
  }
  bool RobotUnlocked() { return Child::Current()->AvatarUnlocked(static_cast<int>(AvatarModelType::Robot)); }

  ActionRecorder log;
  AvatarGalleryMainRenderer* gallery = nullptr;
  AvatarGalleryModelRenderer* scuba = nullptr;
  AvatarGalleryModelRenderer* robot = nullptr;
};

TEST_F(AvatarGalleryTest, TappingAnUnlockedTileSelectsAndALockedOneOffersIt) {
  scuba->AvatarButtonClicked();
  EXPECT_EQ(AvatarActions(log), (std::vector<std::string>{"select 0"}));
  log.Clear();
  const int before = Child::Current()->AvatarID();
  robot->AvatarButtonClicked();
  EXPECT_EQ(AvatarActions(log), (std::vector<std::string>{"panel 3 10"}));
  // Offering an avatar must not select it.
  EXPECT_EQ(Child::Current()->AvatarID(), before);
  // The store's refresh event opened the panel for that avatar and price.
  EXPECT_EQ(gallery->m_SelectedAvatar, 3);
  EXPECT_EQ(gallery->m_SelectedAvatarCost, 10);
}

TEST_F(AvatarGalleryTest, PurchaseNeedsAtLeastThePrice) {
  struct Case {
    int stars;
    bool bought;
  };
  // 9 is one star short of the robot's price and 10 meets it exactly, so equality has to be
  // enough.
  for (const Case c : {Case{9, false}, Case{10, true}, Case{25, true}}) {
    SCOPED_TRACE(c.stars);
    GiveStars(c.stars);
    robot->AvatarButtonClicked();
    // Drops the panel action of the tap, leaving only what the purchase itself dispatches.
    log.Clear();
    gallery->OnAvatarPurchase();
    EXPECT_EQ(RobotUnlocked(), c.bought);
    if (c.bought) {
      // The spend comes first, so the selection finds the avatar unlocked.
      EXPECT_EQ(AvatarActions(log), (std::vector<std::string>{"use 10 Purchased Avatar Robot", "unlock 3", "select 3"}));
      EXPECT_EQ(Child::Current()->Stars(), c.stars - 10);
      EXPECT_EQ(Child::Current()->AvatarID(), 3);
      // Bought: the tile now selects instead of offering.
      log.Clear();
      robot->AvatarButtonClicked();
      EXPECT_EQ(AvatarActions(log), (std::vector<std::string>{"select 3"}));
      // The robot now stays unlocked for this child, so a further tap would select it and there
      // would be nothing left to buy.
      break;
    }
    // A refused purchase must stop before its first action, not after a partial one: no spend, no
    // unlock, no selection.
    EXPECT_TRUE(AvatarActions(log).empty());
    EXPECT_EQ(Child::Current()->Stars(), c.stars);
    RunFor(0.5f);
  }
}

}  // namespace
}  // namespace vta::test
