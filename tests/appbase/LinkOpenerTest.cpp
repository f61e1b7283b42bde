// The link opener on a text with links, tapped through the event system: the n-th link opens the n-th
// address (terms of use, then privacy policy, for the user's language); other taps open nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appbase/AppConfig.h"
#include "appbase/LinkOpener.h"
#include "engine/device/system/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/DefaultControls.h"
#include "appbase/localization/Locale.h"
#include "services/accounts/User.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

class LinkOpenerTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto user = User::CreateGuest();
    user->SetLocale(Locale("fr", "FR"));
    User::SetCurrent(user);
    engine::Application::ClearOpenedURLs();
    engine::Canvas* canvas = engine::DefaultControls::CreateCanvas();
    // Font size 20: characters 10 wide; "Terms" 0-4, "Privacy" 8-14, "More" 18-21 on one line.
    text = engine::DefaultControls::CreateText("Legal", &canvas->GetTransform(),
                                               "<link='t'>Terms</link> | <link='p'>Privacy</link> | <link='m'>More</link>",
                                               {400, 40});
    text->fontSize = 20;
    opener = text->Object().AddComponent<LinkOpener>();
    canvas->UpdateLayout();
    EnsureEventSystem();
    TickFrames(2);
  }
  void TearDown() override {
    User::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }
  // The middle of character `column` of the first line.
  engine::Vector2 Character(int column) const {
    const engine::Vector2 centre = engine::RectTransformUtility::ScreenCenter(*text->GetRectTransform(), nullptr);
    return {centre.x - 200 + column * 10 + 5, centre.y + 10};
  }

  engine::Text* text = nullptr;
  LinkOpener* opener = nullptr;
};

TEST_F(LinkOpenerTest, EachLinkOpensItsAddressAndOtherTapsOpenNothing) {
  ASSERT_EQ(opener->m_LinkList,
            (std::vector<std::string>{AppConfig::GetTermsOfUseURL("fr"), AppConfig::GetPrivacyPolicyURL("fr")}));
  struct Case {
    const char* where;
    int column;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"terms", 2, {AppConfig::GetTermsOfUseURL("fr")}},
      {"privacy", 10, {AppConfig::GetPrivacyPolicyURL("fr")}},
      {"between the links", 6, {}},
      {"a third link with no address", 19, {}},
      {"past the text", 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    engine::Application::ClearOpenedURLs();
    TapAt(Character(c.column));
    EXPECT_EQ(engine::Application::OpenedURLs(), c.opened);
  }
}

}  // namespace
}  // namespace vta::test
