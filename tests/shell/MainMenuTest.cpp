/*
 * Drives the main menu in the fully registered app on the test clock and checks what the player
 * sees: layout, canvas, tips, star count and buttons that fail. Scenes and templates are
 * registered in SetUp, before a test asks for the menu. The tests mostly call Show or Hide, let
 * frames or seconds pass and then read the menu's public parts, because starting, hiding and tips
 * take effect over time and not within the call. Stars reach the menu through the dispatcher, and
 * the contents that are not ready through a ContentManager built in the test. The screen size
 * outlives a single test, so TearDown resets it.
 */
#include <gtest/gtest.h>

#include "app/AppRegistration.h"
#include "appbase/dialogs/VTClicktip.h"
#include "appbase/localization/VTLanguageManager.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/accounts/Child.h"
#include "services/userstore/UserStore.h"
#include "shell/VTMainMenu.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

using vta::test::EngineFixture;

class MainMenuTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    vta::RegisterAll(Eng().Scenes(), Eng().Templates());
  }
  void TearDown() override {
    engine::Screen::Reset();
    EngineFixture::TearDown();
  }
  // Looks at the canvas object itself and not at the menu's Active flag, because the canvas may
  // stay on for a while after Hide.
  static bool CanvasOn(vta::VTMainMenu& menu) { return menu.m_CanvasRoot->Object().ActiveSelf(); }
};

TEST_F(MainMenuTest, LayoutFollowsTheScreenRatio) {
  // The ratio decides, not the size: 1024x768 and 2048x1536 are both 1.33 and count as tablets,
  // while 1920x1080 is 1.78 and does not, although it is wider than the first.
  const std::tuple<int, int, bool> cases[] = {{1024, 768, true}, {1920, 1080, false}, {2048, 1536, true}};
  for (const auto& [w, h, tablet] : cases) {
    engine::Screen::SetResolution(w, h);
    EXPECT_EQ(vta::VTMainMenu::IsTabletLayout(), tablet) << w << "x" << h;
  }
}

TEST_F(MainMenuTest, ShowBeforeStartShowsOnStartAndAQuickReshowKeepsTheCanvas) {
  vta::VTMainMenu* menu = vta::VTMainMenu::Instance();
  ASSERT_NE(menu, nullptr);
  // The menu has not had a frame yet, so this request has to be remembered until it starts.
  menu->Show();
  TickFrames(2);
  EXPECT_TRUE(menu->Active);
  EXPECT_TRUE(CanvasOn(*menu));
  menu->Hide();
  TickSeconds(0.5f);
  menu->Show();
  // By now 1.5 s have passed since the first Hide, more than the 1.2 s after which the canvas is
  // expected off further down. A switch-off left pending by that Hide would show here as a dark
  // canvas under a shown menu.
  TickSeconds(1.0f);
  EXPECT_TRUE(CanvasOn(*menu));
  menu->Hide();
  TickSeconds(1.2f);
  EXPECT_FALSE(CanvasOn(*menu));
  EXPECT_FALSE(menu->m_Blocker->ActiveSelf());
  EXPECT_FALSE(menu->m_BrandedContentContainer->ActiveSelf());
}

// SurpriseLand and the avatar gallery are in the build but not ready (download-only, no version table yet):
// their buttons fail, once per tap, and leave the menu usable.
TEST_F(MainMenuTest, AButtonWhoseContentIsNotReadyLeavesTheMenuUsable) {
  // A 16:9 size gives the layout that is not the tablet one, so the taps below land on a known
  // arrangement.
  engine::Screen::SetResolution(1920, 1080);
  // The taps go through the UI's event system, so one has to exist before the first of them.
  vta::test::EnsureEventSystem();
  auto* manager = engine::SceneObject::Create("ContentManager")->AddComponent<vta::ContentManager>();
  for (auto [type, scene] : {std::pair{vta::ContentType::Surpriseland, "SurpriseLandScene"},
                             {vta::ContentType::AvatarGallery, "AvatarGalleryScene"}}) {
    auto record = std::make_shared<vta::ContentInfo>();
    record->ContentType = type;
    record->EntrySceneName = scene;
    // Downloadable, not always available and without a version table: together these keep the
    // content from becoming ready, though it is registered and its scene exists. The failure
    // therefore comes from the content's state and not from a missing scene.
    record->ContentBootType = vta::ContentBootType::Downloadable;
    record->AlwaysAvailable = false;
    manager->RegisterContent(record);
    if (!Eng().Scenes().Has(scene)) Eng().Scenes().Register(scene, [](engine::Scene&) {});
  }
  vta::VTMainMenu* menu = vta::VTMainMenu::Instance();
  menu->Show();
  TickFrames(2);
  // Takes the first island in the map, whichever it is. Its button sits on a panel that the
  // islands button opens, hence the opener in the cases below.
  engine::Button* island = menu->m_IslandsButtons.begin()->second.CurrentButton.Get();
  ASSERT_NE(island, nullptr);
  const struct {
    const char* name;
    engine::Button* opener;  // what opens the panel the button is on
    engine::Button* button;
    const char* error;
  } cases[] = {{"avatar", nullptr, menu->m_AvatarButton.Get(), "AvatarGallery was not properly initialized"},
               {"island", menu->m_IslandsButton.Get(), island, "Surprisery Bundle was not properly initialized"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The count below must be exactly 1 for each case, so errors logged by the case before have to
    // go first.
    ClearLogged();
    if (c.opener) {
      vta::test::TapAt(vta::test::ScreenPointOf(c.opener->Object()));
      // Gives the panel time to open. The screen point of the inner button is worked out only
      // after this, when the button is where the player would tap it.
      TickFrames(20);
    }
    vta::test::TapAt(vta::test::ScreenPointOf(c.button->Object()));
    TickFrames(30);
    EXPECT_EQ(CountLogged(engine::LogLevel::Exception, c.error), 1);
    EXPECT_FALSE(menu->m_Blocker->ActiveSelf());
    EXPECT_TRUE(CanvasOn(*menu));
  }
}

// 1.5 s after showing, a child who has not used the islands tip is pointed at the islands button with its
// message; a menu hidden again before then shows no tip.
TEST_F(MainMenuTest, TheFirstTipPointsAtTheIslandsOnlyWhileTheMenuIsShown) {
  engine::Settings::Set("device.language", "en");
  vta::VTLanguageManager::Instance();
  // The tip depends on what the child has already used, so the user store has to exist before the
  // menu is shown.
  ASSERT_NE(vta::UserStore::Instance(), nullptr);
  vta::VTMainMenu* menu = vta::VTMainMenu::Instance();
  vta::VTClicktip* tip = vta::VTClicktip::Instance();
  ASSERT_NE(tip, nullptr);

  menu->Show();
  TickSeconds(0.5f);
  menu->Hide();
  // This is 2.5 s after Show, well past the moment the tip was due. A timer that Hide did not stop
  // would have shown it by now.
  TickSeconds(2.0f);
  EXPECT_FALSE(tip->IsActive());

  menu->Show();
  // The wait starts anew with the second Show: at 1.4 s there is no tip yet, at 1.7 s there is.
  // The two checks close in on the 1.5 s from both sides.
  TickSeconds(1.4f);
  EXPECT_FALSE(tip->IsActive());
  TickSeconds(0.3f);
  ASSERT_TRUE(tip->IsActive());
  EXPECT_EQ(tip->m_MessageText->text, vta::VTLanguageManager::Instance()->GetTextValue("SUP_ONBOARDING_1"));
}

// Stars the child gets or spends while the menu is shown (a parent's change, a purchase) show at once, not
// only the next time the menu opens.
TEST_F(MainMenuTest, TheStarCountFollowsTheChildsStarsWhileShown) {
  ASSERT_NE(vta::UserStore::Instance(), nullptr);
  vta::VTMainMenu* menu = vta::VTMainMenu::Instance();
  menu->Show();
  TickFrames(2);
  // The starting number is read and not assumed, so the test holds for any count a new child
  // begins with.
  const int before = vta::Child::Current()->Stars();
  EXPECT_EQ(menu->m_StarCounterText->text, std::to_string(before));
  vta::VTDispatcher::Instance().Dispatch(std::make_shared<vta::VTAddStars>(100, "test"));
  TickFrames(1);
  EXPECT_EQ(menu->m_StarCounterText->text, std::to_string(before + 100));
  vta::VTDispatcher::Instance().Dispatch(std::make_shared<vta::VTUseStars>(40, "test"));
  TickFrames(1);
  // Both changes add up: 100 gained and 40 spent leave 60 more than at the start.
  EXPECT_EQ(menu->m_StarCounterText->text, std::to_string(before + 60));
}
