#include <gtest/gtest.h>

#include "app/AppRegistration.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "shell/VTMainMenu.h"
#include "tests/support/EngineFixture.h"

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
  static bool CanvasOn(vta::VTMainMenu& menu) { return menu.m_CanvasRoot->Object().ActiveSelf(); }
};

TEST_F(MainMenuTest, LayoutFollowsTheScreenRatio) {
  const std::tuple<int, int, bool> cases[] = {{1024, 768, true}, {1920, 1080, false}, {2048, 1536, true}};
  for (const auto& [w, h, tablet] : cases) {
    engine::Screen::SetResolution(w, h);
    EXPECT_EQ(vta::VTMainMenu::IsTabletLayout(), tablet) << w << "x" << h;
  }
}

TEST_F(MainMenuTest, ShowBeforeStartShowsOnStartAndAQuickReshowKeepsTheCanvas) {
  vta::VTMainMenu* menu = vta::VTMainMenu::Instance();
  ASSERT_NE(menu, nullptr);
  menu->Show();
  TickFrames(2);
  EXPECT_TRUE(menu->Active);
  EXPECT_TRUE(CanvasOn(*menu));
  menu->Hide();
  TickSeconds(0.5f);
  menu->Show();
  TickSeconds(1.0f);
  EXPECT_TRUE(CanvasOn(*menu));
  menu->Hide();
  TickSeconds(1.2f);
  EXPECT_FALSE(CanvasOn(*menu));
  EXPECT_FALSE(menu->m_Blocker->ActiveSelf());
  EXPECT_FALSE(menu->m_BrandedContentContainer->ActiveSelf());
}
