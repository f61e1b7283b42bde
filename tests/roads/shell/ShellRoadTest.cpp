// The shell as a child and a parent meet it, in each of the app's right-to-left and left-to-right
// languages: every screen of the first start, the parents' area behind the gate, and the avatar gallery
// pass the screen check.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "appbase/dialogs/ScreenlockHelper.h"
#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/io/Base64.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/InputField.h"
#include "services/ServiceManager.h"
#include "services/accounts/Child.h"
#include "services/accounts/User.h"
#include "services/userstore/UserStore.h"
#include "tests/support/server/AppServerDouble.h"
#include "tests/support/server/RsaSeal.h"
#include "tests/support/road/Road.h"
#include "tests/support/road/RoadSteps.h"

namespace {

using vta::test::Road;

constexpr const char* kWarningButton = "Canvas/ARWarning/ConfirmButton";
constexpr const char* kMenu = "Templates/VTMainMenu/Canvas/";
const std::string kMenuParental = std::string(kMenu) + "ParentalButton";
const std::string kMenuAvatar = std::string(kMenu) + "AvatarButton";
constexpr const char* kMessageOk = "Templates/MessageBox/Root/Content/OkButton";
constexpr const char* kMessageText = "Templates/MessageBox/Root/Content/Text";
// The message box's dimmed panel: there only while a message is shown.
constexpr const char* kMessageShown = "Templates/MessageBox/BlockPanel";
constexpr const char* kGate = "Templates/ParentGate/Root/Gate/";
// The click tip's hand, placed on the menu's canvas while it points at a menu button.
const std::string kTipHand = std::string(kMenu) + "Templates/VTClicktip/Hand";

class ShellRoad : public vta::test::LanguageRoadTest {
 protected:
  // To the menu on a second start (the warning accepted and the islands tip followed on the first).
  Road& ToTheMenu(const vta::test::RoadOptions& options = InLanguage()) {
    Road& first = Start(options);
    EXPECT_TRUE(first.Tap(kWarningButton, 20));
    EXPECT_TRUE(first.UntilActive(kMenuParental, 60));
    EXPECT_TRUE(first.Tap(kTipHand));
    EXPECT_TRUE(first.UntilActive(std::string(kMenu) + "Islands/Card/Phone/HomeButton", 2));
    Road& road = Restart();
    EXPECT_TRUE(road.UntilActive(kMenuParental, 20));
    road.Seconds(2);
    return road;
  }

  // The server answers the signed-in account's data (with its user token) for `address`.
  void ServeTheAccount(const std::string& address) {
    for (const char* method : {"GET", "POST"})
      Server().Route(method, "v3/user/info", vta::test::Credential::User, [address](const vta::test::LoggedRequest&) {
        return vta::test::Reply{200,
                                R"({"Timestamp":1,"UserID":7,"LoginInfo":")" + address +
                                    R"(","Country":"12","MaxPlayTime":0,"Children":[{"ChildID":70,"Name":"Ada",)"
                                    R"("Gender":"f","Birthday":0,"Stars":5,"AvatarID":0}]})",
                                {}};
      });
  }
  // The parents' web pages come from the double too (a page it does not know is still a page).
  vta::test::RoadOptions WithTheParentsPages(vta::test::RoadOptions options = InLanguage()) {
    options.settings.push_back({"services.parentalDashboard", Server().BaseUrl() + "/parents/"});
    return options;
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

// A parent registers by touch: the address is found free, the confirmation mail is asked for with the
// address, the account's country and locale, the device and a public key, and the panel asks the parent to
// check the inbox. The registration waits for the parent across a restart; once the parent has confirmed,
// the next visit to the parents' area opens the account with the key pair kept, carries the child's stars
// over with the bonus, signs the parent in and says so.
TEST_P(ShellRoad, AParentRegistersByTouchConfirmsByMailAndIsSignedInAtTheNextVisit) {
  using vta::test::Credential;
  using vta::test::LoggedRequest;
  using vta::test::Reply;
  const std::string address = "parent@example.org";
  // A request declared POST without a body goes out as a GET.
  Server().Route("GET", "v1/user/checkMailAddress/" + address, Credential::Session,
                 [](const LoggedRequest&) { return Reply{200, "false", {}}; });
  Server().Route("POST", "v1/user/confirm/account/v2", Credential::Ip,
                 [](const LoggedRequest&) { return Reply{200, "{}", {}}; });
  vta::test::RoadOptions options = WithTheParentsPages();
  options.settings.push_back({"services.initialIpToken", Server().ipToken});
  options.settings.push_back({"device.country", "GB"});
  Road& first = Start(options);
  ASSERT_TRUE(first.Tap(kWarningButton, 20));
  ASSERT_TRUE(first.UntilActive(kMenuParental, 60));
  ASSERT_TRUE(first.Tap(kTipHand));
  Road& road = Restart();
  ASSERT_TRUE(road.Tap(kMenuParental, 20));
  ASSERT_TRUE(vta::test::steps::PassTheParentGate(road));
  ASSERT_TRUE(road.UntilActive("Dashboard/Register/Step1Panel/EmailField", 10));
  road.Seconds(2.5f);
  ASSERT_TRUE(road.Tap("Dashboard/Register/Step1Panel/EmailField"));
  ASSERT_TRUE(road.Type(address));
  ASSERT_TRUE(road.Tap("Dashboard/Register/Step1Panel/TermsToggle"));
  ASSERT_TRUE(road.Tap("Dashboard/Register/Step1Panel/RegisterButton"));
  // Step 2 shows as soon as the address is found free, before the confirmation is asked for: the road
  // goes on to the server's answer and the lock lifting.
  ASSERT_TRUE(road.UntilActive("Dashboard/Register/Step2Panel/TryAgainButton", 10));
  ASSERT_TRUE(road.Until("the confirmation is asked for and answered", [&] {
    const auto asked = Server().RequestsTo("v1/user/confirm/account/v2");
    return !asked.empty() && asked.back().status != 0 && !vta::ScreenlockHelper::Active();
  }));
  road.Seconds(0.5f);
  const auto asked = Server().RequestsTo("v1/user/confirm/account/v2");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].query, "locale=" + Language() + "-GB");
  const nlohmann::json confirmation = nlohmann::json::parse(asked[0].body, nullptr, false);
  ASSERT_TRUE(confirmation.is_object()) << asked[0].body;
  EXPECT_EQ(confirmation.value("email", ""), address);
  EXPECT_EQ(confirmation.value("country_code", ""), "gb") << "the account's country, as the device names it";
  const std::string deviceId = confirmation.value("device_id", "");
  EXPECT_FALSE(deviceId.empty());
  const std::string publicKey = confirmation.value("public_key", "");
  EXPECT_EQ(std::count(publicKey.begin(), publicKey.end(), ','), 1) << publicKey;
  EXPECT_EQ(TextAt("Dashboard/Register/Step2Panel/EmailLabel"), address);
  EXPECT_FALSE(road.IsActive(kMessageShown)) << "no message over the inbox panel";
  EXPECT_SCREEN_OK(road);

  // The parent confirms in the mail: the server seals the new account's credential with the key it was sent.
  const std::string credential = "0123456789abcdef0123456789abcdef";
  const std::vector<uint8_t> sealed = vta::test::SealWithPublicKey(publicKey, credential);
  ASSERT_FALSE(sealed.empty()) << "the public key sent is no RSA key: " << publicKey;
  Server().Route("POST", "v1/user/auto", Credential::Session,
                 [answer = engine::Base64::Encode(sealed)](const LoggedRequest&) { return Reply{200, answer, {}}; });
  Server().Route("POST", "v3/user/migrate/register", Credential::Session,
                 [](const LoggedRequest&) { return Reply{200, "{}", {}}; });
  Server().AddAccount(address, credential);
  ServeTheAccount(address);
  // A restart: the registration waits in the saved record.
  Road& later = Restart();
  ASSERT_TRUE(later.UntilActive(kMenuParental, 20));
  later.Seconds(2);
  const int guestStars = vta::Child::Current()->Stars();
  ASSERT_TRUE(later.Tap(kMenuParental));
  ASSERT_TRUE(later.UntilActive(kMessageShown, 20)) << "the parent is told the registration is complete";
  later.Seconds(0.6f);
  EXPECT_EQ(later.ShownText(kMessageText),
            vta::VTLanguageManager::Instance()->GetTextValue("PARENTAL_CONTROL_REGISTATION_COMPLETE"));
  EXPECT_SCREEN_OK(later);
  const auto opened = Server().RequestsTo("v1/user/auto");
  ASSERT_EQ(opened.size(), 1u);
  const nlohmann::json asking = nlohmann::json::parse(opened[0].body, nullptr, false);
  EXPECT_EQ(asking.value("email", ""), address);
  EXPECT_EQ(asking.value("device_id", ""), deviceId) << "the same device that asked for the confirmation";
  const auto migrated = Server().RequestsTo("v3/user/migrate/register");
  ASSERT_EQ(migrated.size(), 1u);
  const nlohmann::json migration = nlohmann::json::parse(migrated[0].body, nullptr, false);
  EXPECT_EQ(migration.value("Username", ""), address);
  EXPECT_EQ(migration.value("Password", ""), credential) << "the credential opened with the key pair kept";
  EXPECT_EQ(migration.value("Stars", -1), guestStars + vta::UserStore::RegistrationBonusStars);
  ASSERT_FALSE(vta::User::Current()->IsGuest());
  EXPECT_EQ(vta::User::Current()->Email(), address);
  // Its OK leads through the gate to the parents' area, now the signed-in parent's.
  ASSERT_TRUE(later.Tap(kMessageOk));
  ASSERT_TRUE(vta::test::steps::PassTheParentGate(later));
  ASSERT_TRUE(later.UntilScene("UserDashboardScene", 10));
  ASSERT_TRUE(later.UntilActive("Dashboard/Access/LogoutPanel", 10));
  EXPECT_FALSE(later.IsActive("Dashboard/Access/LoginPanel"));
  EXPECT_FALSE(later.IsActive("Dashboard/Register/Step1Panel"));
}

// A parent with an account opens the parents' area behind the gate and logs in by touch: the address typed
// letter by letter (a slip corrected); a wrong password is refused with the message in the parent's
// language; with the right one the address and the password's hash go to the server, the parent is signed
// in, the area turns to the signed-in parent's, and a restart keeps the parent signed in.
TEST_P(ShellRoad, AParentLogsInByTouchAndIsStillSignedInAfterARestart) {
  const std::string address = "parent@example.org";
  Server().AddAccount(address, vta::ServiceManager::ToMD5Hash("sesame"));
  ServeTheAccount(address);
  Road& road = ToTheMenu(WithTheParentsPages());
  ASSERT_TRUE(road.Tap(kMenuParental));
  ASSERT_TRUE(vta::test::steps::PassTheParentGate(road));
  ASSERT_TRUE(road.UntilScene("UserDashboardScene"));
  ASSERT_TRUE(road.Tap("Dashboard/AccessTab", 5));
  const std::string form = "Dashboard/Access/LoginPanel/";
  ASSERT_TRUE(road.Tap(form + "EmailField", 5));
  ASSERT_TRUE(road.Type("parent@example.orx\bg\n"));
  auto* field = engine::Find(form + "EmailField")->GetComponent<engine::InputField>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetText(), address);
  ASSERT_TRUE(road.Tap(form + "PasswordField"));
  ASSERT_TRUE(road.Type("sesane\n"));
  ASSERT_TRUE(road.Tap(form + "LoginButton"));
  ASSERT_TRUE(road.UntilActive(kMessageShown, 10)) << "a wrong password is refused";
  road.Seconds(0.6f);
  EXPECT_EQ(road.ShownText(kMessageText), vta::VTLanguageManager::Instance()->GetTextValue("ERROR_MESSAGE_FORBIDDEN"));
  EXPECT_SCREEN_OK(road);
  EXPECT_TRUE(vta::User::Current()->IsGuest());
  ASSERT_TRUE(road.Tap(kMessageOk));
  ASSERT_TRUE(road.UntilGone(kMessageShown, 3));
  ASSERT_TRUE(road.Tap(form + "PasswordField"));
  ASSERT_TRUE(road.Type("\b\b\b\b\b\bsesame\n"));
  ASSERT_TRUE(road.Tap(form + "LoginButton"));
  ASSERT_TRUE(road.UntilActive("Dashboard/Access/LogoutPanel", 10));
  std::vector<nlohmann::json> accepted;
  for (const auto& login : Server().RequestsTo("v1/user/login"))
    if (login.status == 200) accepted.push_back(nlohmann::json::parse(login.body, nullptr, false));
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].value("username", ""), address);
  EXPECT_EQ(accepted[0].value("password", ""), vta::ServiceManager::ToMD5Hash("sesame"));
  ASSERT_FALSE(vta::User::Current()->IsGuest());
  EXPECT_EQ(vta::User::Current()->Email(), address);
  EXPECT_FALSE(road.IsActive("Dashboard/Access/LoginPanel")) << "the form gives way to the signed-in parent's page";
  road.Seconds(1);
  EXPECT_SCREEN_OK(road);

  Road& later = Restart();
  ASSERT_TRUE(later.UntilActive(kMenuParental, 20));
  ASSERT_FALSE(vta::User::Current()->IsGuest()) << "the parent is still signed in";
  EXPECT_EQ(vta::User::Current()->Email(), address);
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
  // A locked avatar opens its price, which says what it offers; OK with too few stars says, in the
  // child's language, how many are missing. Back closes the price, not the gallery.
  ASSERT_TRUE(road.Tap("AvatarGallery/Scroll/Content/Warrior/Button"));
  ASSERT_TRUE(road.UntilActive("AvatarGallery/PurchasePanel/Window/BuyButton", 2));
  {
    const vta::VTLanguageManager& words = *vta::VTLanguageManager::Instance();
    const std::string info = "AvatarGallery/PurchasePanel/Window/Info";
    const std::string price = road.ShownText("AvatarGallery/PurchasePanel/Window/Price");
    EXPECT_EQ(road.ShownText(info), vta::TextElementExt::Format(words.GetTextValue("AVATAR_PRICE_INFO"), {price}));
    road.Seconds(0.5f);
    ASSERT_TRUE(road.Tap("AvatarGallery/PurchasePanel/Window/BuyButton"));
    road.Seconds(0.5f);
    const int missing = std::stoi(price) - vta::Child::Current()->Stars();
    ASSERT_GT(missing, 0);
    EXPECT_EQ(road.ShownText(info),
              vta::TextElementExt::Format(words.GetTextValue("AVATAR_MISSING_STARS"), {std::to_string(missing)}));
    EXPECT_SCREEN_OK(road);
  }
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
  EXPECT_TRUE(vta::test::steps::AvatarFigureShown(road, std::string(kMenu) + "Avatar", "Pilot"));
  EXPECT_SCREEN_OK(road);
}

VTA_ROAD_LANGUAGES(ShellRoad, "en", "he", "ar");

}  // namespace
