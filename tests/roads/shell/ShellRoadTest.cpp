// The shell as a child and a parent meet it, in each of the app's right-to-left and left-to-right
// languages: every screen of the first start, the parents' area behind the gate, and the avatar gallery
// pass the screen check.

#include <sstream>
#include <string>

#include "appbase/localization/VTLanguageManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "services/accounts/Child.h"
#include "tests/support/AppServerDouble.h"
#include "tests/support/road/Road.h"

namespace {

using vta::test::Road;

constexpr const char* kWarningButton = "Canvas/ARWarning/ConfirmButton";
constexpr const char* kMenu = "Templates/VTMainMenu/Canvas/";
const std::string kMenuParental = std::string(kMenu) + "ParentalButton";
const std::string kMenuAvatar = std::string(kMenu) + "AvatarButton";
constexpr const char* kGate = "Templates/ParentGate/Root/Gate/";
// The click tip's hand, placed on the menu's canvas while it points at a menu button.
const std::string kTipHand = std::string(kMenu) + "Templates/VTClicktip/Hand";

class ShellRoad : public vta::test::RoadTest, public ::testing::WithParamInterface<const char*> {
 protected:
  static vta::test::RoadOptions InLanguage() {
    vta::test::RoadOptions options;
    options.language = GetParam();
    return options;
  }

  // To the menu on a second start (the warning accepted and the islands tip followed on the first).
  Road& ToTheMenu() {
    Road& first = Start(InLanguage());
    EXPECT_TRUE(first.Tap(kWarningButton, 20));
    EXPECT_TRUE(first.UntilActive(kMenuParental, 60));
    EXPECT_TRUE(first.Tap(kTipHand));
    EXPECT_TRUE(first.UntilActive(std::string(kMenu) + "Islands/Card/Phone/HomeButton", 2));
    Road& road = Restart();
    EXPECT_TRUE(road.UntilActive(kMenuParental, 20));
    road.Seconds(2);
    return road;
  }

  // The digit a number word shown by the gate stands for, read as the parent reads it.
  static int DigitOf(const std::string& word) {
    static const char* kKeys[] = {"PARENTAL_GATE_NUMBER_ZERO", "PARENTAL_GATE_NUMBER_ONE", "PARENTAL_GATE_NUMBER_TWO",
                                  "PARENTAL_GATE_NUMBER_THREE", "PARENTAL_GATE_NUMBER_FOUR",
                                  "PARENTAL_GATE_NUMBER_FIVE", "PARENTAL_GATE_NUMBER_SIX",
                                  "PARENTAL_GATE_NUMBER_SEVEN", "PARENTAL_GATE_NUMBER_EIGHT",
                                  "PARENTAL_GATE_NUMBER_NINE"};
    for (int digit = 0; digit < 10; ++digit)
      if (vta::VTLanguageManager::Instance()->GetTextValue(kKeys[digit]) == word) return digit;
    return -1;
  }

  static std::string TextAt(const std::string& path) {
    engine::SceneObject* object = engine::Find(path);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string();
  }
};

TEST_P(ShellRoad, FirstStartWarningIntroAndMenuThenASecondStartToTheMenu) {
  Road& first = Start(InLanguage());
  ASSERT_TRUE(first.UntilActive(kWarningButton, 20));
  EXPECT_SCREEN_OK(first);
  ASSERT_TRUE(first.Tap(kWarningButton));
  // The intro (the shipped one for every language) shows its picture and is skipped.
  const std::string skip = "Canvas/IntroVideo/SkipButton";
  ASSERT_TRUE(first.UntilActive(skip, 8));
  EXPECT_SCREEN_OK(first) << "the intro shows its picture";
  ASSERT_TRUE(first.Tap(skip));
  ASSERT_TRUE(first.UntilActive(kMenuParental, 10));
  EXPECT_SCREEN_OK(first) << "the menu's first frame shows its words, not their keys";
  ASSERT_TRUE(first.UntilActive(kTipHand, 3)) << "the tip points at the islands";
  EXPECT_FALSE(first.IsActive("Canvas/IntroVideo/VideoImage")) << "the video's picture went with it";
  EXPECT_FALSE(first.IsActive("Canvas/Progress")) << "the start-up progress went with the start";
  EXPECT_SCREEN_OK(first);
  ASSERT_TRUE(first.Tap(std::string(kMenu) + "IslandsButton"));
  first.Seconds(1);
  EXPECT_SCREEN_OK(first);

  Road& later = Restart();
  ASSERT_TRUE(later.UntilActive(kMenuParental, 20));
  later.Seconds(2);
  EXPECT_FALSE(later.IsActive(kWarningButton));
  EXPECT_SCREEN_OK(later);
}

TEST_P(ShellRoad, AParentPassesTheGateLooksAtTheDashboardAndGoesBack) {
  Road& road = ToTheMenu();
  ASSERT_TRUE(road.Tap(kMenuParental));
  ASSERT_TRUE(road.UntilActive(std::string(kGate) + "Buttons/Button0"));
  road.Seconds(0.6f);
  EXPECT_SCREEN_OK(road);
  for (int i = 0; i < 3; ++i) {
    const int digit = DigitOf(TextAt(std::string(kGate) + "Numbers/Number" + std::to_string(i)));
    ASSERT_GE(digit, 1) << "number word " << i;
    ASSERT_TRUE(road.Tap(std::string(kGate) + "Buttons/Button" + std::to_string(digit)));
  }
  ASSERT_TRUE(road.UntilScene("UserDashboardScene", 10));
  ASSERT_TRUE(road.UntilActive("Dashboard/Register/Step1Panel/TermsToggle"));
  road.Seconds(2.5f);  // the curtain lifts
  EXPECT_SCREEN_OK(road);
  {
    // The terms sentence is joined from pieces around its two links: in Hebrew and Arabic no piece may end
    // in a one-letter prefix, which the join would leave standing alone before the link's words.
    const std::string terms = road.ShownText("Dashboard/Register/Step1Panel/Terms");
    EXPECT_FALSE(terms.empty());
    std::istringstream words(terms);
    for (std::string word; words >> word;)
      for (const char* prefix : {"ל", "ו", "ב", "מ", "ש", "כ", "و", "ب", "ل"}) EXPECT_NE(word, prefix) << terms;
  }
  ASSERT_TRUE(road.Tap("Dashboard/AccessTab"));
  ASSERT_TRUE(road.UntilActive("Dashboard/Access/LoginPanel/EmailField"));
  road.Seconds(0.5f);
  EXPECT_SCREEN_OK(road);
  // Back leaves the parents' area for the play room.
  ASSERT_TRUE(road.Key("Escape"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 10));
}

TEST_P(ShellRoad, AParentRegistersByTouchAndIsAskedToCheckTheInbox) {
  using vta::test::Credential;
  using vta::test::Reply;
  // A request declared POST without a body goes out as a GET.
  Server().Route("GET", "v1/user/checkMailAddress/parent@example.org", Credential::Session,
                 [](const vta::test::LoggedRequest&) { return Reply{200, "false", {}}; });
  Server().Route("POST", "v1/user/confirm/account/v2", Credential::Ip,
                 [](const vta::test::LoggedRequest&) { return Reply{200, "{}", {}}; });
  vta::test::RoadOptions options = InLanguage();
  options.settings.push_back({"services.initialIpToken", Server().ipToken});
  Road& first = Start(options);
  ASSERT_TRUE(first.Tap(kWarningButton, 20));
  ASSERT_TRUE(first.UntilActive(kMenuParental, 60));
  ASSERT_TRUE(first.Tap(kTipHand));
  Road& road = Restart();
  ASSERT_TRUE(road.Tap(kMenuParental, 20));
  ASSERT_TRUE(road.UntilActive(std::string(kGate) + "Buttons/Button0"));
  road.Seconds(0.6f);
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(road.Tap(std::string(kGate) + "Buttons/Button" +
                         std::to_string(DigitOf(TextAt(std::string(kGate) + "Numbers/Number" + std::to_string(i))))));
  ASSERT_TRUE(road.UntilActive("Dashboard/Register/Step1Panel/EmailField", 10));
  road.Seconds(2.5f);
  ASSERT_TRUE(road.Tap("Dashboard/Register/Step1Panel/EmailField"));
  ASSERT_TRUE(road.Type("parent@example.org"));
  ASSERT_TRUE(road.Tap("Dashboard/Register/Step1Panel/TermsToggle"));
  ASSERT_TRUE(road.Tap("Dashboard/Register/Step1Panel/RegisterButton"));
  ASSERT_TRUE(road.UntilActive("Dashboard/Register/Step2Panel/TryAgainButton", 10));
  road.Seconds(0.5f);
  EXPECT_EQ(TextAt("Dashboard/Register/Step2Panel/EmailLabel"), "parent@example.org");
  EXPECT_SCREEN_OK(road);
}

TEST_P(ShellRoad, AChildChoosesAnAvatarAndTheMenuShowsIt) {
  Road& road = ToTheMenu();
  ASSERT_TRUE(road.Tap(kMenuAvatar));
  ASSERT_TRUE(road.UntilScene("AvatarGalleryScene", 10));
  ASSERT_TRUE(road.UntilActive("AvatarGallery/Scroll/Content/Pilot/Button"));
  road.Seconds(2.5f);
  EXPECT_SCREEN_OK(road);
  // The avatars still to be bought carry a lock; the free ones none.
  EXPECT_TRUE(road.IsActive("AvatarGallery/Scroll/Content/Warrior/Lock"));
  EXPECT_FALSE(road.IsActive("AvatarGallery/Scroll/Content/Pilot/Lock"));
  // A locked avatar opens its price; back closes the price, not the gallery.
  ASSERT_TRUE(road.Tap("AvatarGallery/Scroll/Content/Warrior/Button"));
  ASSERT_TRUE(road.UntilActive("AvatarGallery/PurchasePanel/Window/BuyButton", 2));
  ASSERT_TRUE(road.Key("Escape"));
  ASSERT_TRUE(road.UntilGone("AvatarGallery/PurchasePanel/Window", 2));
  EXPECT_EQ(road.ActiveSceneName(), "AvatarGalleryScene");
  ASSERT_TRUE(road.Tap("AvatarGallery/Scroll/Content/Pilot/Button"));
  road.Seconds(0.5f);
  ASSERT_TRUE(road.Key("Escape"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 10));
  road.Seconds(2.5f);
  ASSERT_TRUE(road.Tap("PlayRoomCanvas/Buttons/HomeButton"));
  ASSERT_TRUE(road.UntilActive(kMenuParental, 10));
  road.Seconds(2);
  EXPECT_EQ(vta::Child::Current()->AvatarID(), 1) << "the pilot";
  EXPECT_EQ(TextAt(std::string(kMenu) + "AvatarBadge/Name"), vta::VTLanguageManager::Instance()->GetTextValue("AVATAR_PILOT"));
  EXPECT_SCREEN_OK(road);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShellRoad, ::testing::Values("en", "he", "ar"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
