// Every request class of the catalogue: its endpoint, URL, method as sent, credential kind, time-out
// rebuilds and exact body bytes. Outside texts put into a URL stay one value.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Base64.h"
#include "engine/io/Settings.h"
#include "services/ServiceManager.h"
#include "services/SvRequests.h"
#include "services/accounts/SvUser.h"
#include "services/accounts/User.h"
#include "tests/services/accounts/AccountTestSupport.h"

namespace vta::test {
namespace {

// The setting made in SetUp holds only scheme and host, so this prefix also checks the path that
// the requests put between host and endpoint.
constexpr const char* kApi = "https://api.test.example/ws-portlet/api/";
constexpr const char* kGateway = "https://gateway.test.example";
// The fixed wall clock (2026-01-01 00:00 UTC, time zone UTC) in 100-ns ticks since the year 1.
constexpr const char* kTicks = "639028224000000000";

// Requests read more than their constructor arguments: the server settings, the app version and
// the current user. SetUp fixes all of these, and together with the standing clock this makes each
// URL and body predictable down to the byte.
class RequestCatalogueTest : public AccountFixture {
 protected:
  void SetUp() override {
    // Only the most derived SetUp is called by the test framework, so the base has to be called by
    // hand.
    AccountFixture::SetUp();
    engine::Settings::Set(kApiSetting, "https://api.test.example");
    engine::Settings::Set(kGatewaySetting, kGateway);
    // Has three parts on purpose: the URLs carry appVersion=4.2, so only the first two parts are
    // sent.
    engine::Settings::Set("app.version", "4.2.7");
    // Language and country together give the account's locale "es-MX", which SvGetCatalog takes
    // from the user instead of from an argument.
    engine::Settings::Set("device.language", "es");
    engine::Settings::Set("device.country", "MX");

    SvUser sv;
    sv.UserID = 900;
    // Comes back as countryId=52, also in SvGetContentManager, which gets no argument and so has
    // to ask the current user.
    sv.Country = "52";
    SvChild a;
    a.ChildID = 14;
    a.Birthday = 1400000000;
    SvChild b;
    b.ChildID = 3;
    b.Birthday = 1300000000;
    // Child 14 is listed before child 3, while the expected settings body has 3 first. The body
    // therefore follows the numeric ids, neither the order of arrival nor text order, in which
    // "14" would lead.
    sv.Children = {a, b};
    parent = User::CreateUser(&sv);
    // Must happen before any request is made, because some of them look up the current user while
    // building their URL.
    User::SetCurrent(parent);
  }

  static constexpr const char* kApiSetting = ServiceManager::ApiServerSetting;
  static constexpr const char* kGatewaySetting = ServiceManager::GatewayServerSetting;
  std::shared_ptr<User> parent;
};

std::string BodyText(const IServiceRequest& r) {
  if (!r.RawData()) return "<none>";
  return std::string(r.RawData()->begin(), r.RawData()->end());
}

// A request declared POST goes out as a POST only with a body.
HttpMethod MethodAsSent(const IServiceRequest& r) {
  // The body decides: SvEmailValidation declares POST but has none and counts as GET, while
  // SvDeleteAvatar carries the text "nil" and so stays a POST.
  return r.HttpMethod() == HttpMethod::POST && r.RawData() ? HttpMethod::POST : HttpMethod::GET;
}

// One row per request, or per variant of it. The token type, method and retry count are checked
// along with the texts, since they are chosen by the request class and not by its caller.
struct Case {
  const char* name;
  // A factory instead of a finished request, so that construction happens inside the loop, where
  // the trace names the case if something fails or throws.
  std::function<std::shared_ptr<IServiceRequest>()> make;
  APIEndpoint endpoint;
  TokenType token;
  // The method after applying the body rule in MethodAsSent, not the declared one.
  HttpMethod sent;
  std::string url;
  std::string body;  // "<none>" for no body
  // Zero unless a row says otherwise. SvValidateQR and SvGetSurprise expect 2, while
  // SvStarUnlockSurprise, with nearly the same URL as SvGetSurprise, expects none.
  int timeoutRebuilds = 0;
};

// Wraps a constructor call for the table. The argument types are deduced, so the rows spell out
// std::string and int64_t; a bare literal would be captured as a pointer or an int.
template <class T, class... A>
std::function<std::shared_ptr<IServiceRequest>()> Make(A... args) {
  // Copies the arguments into the closure, because the call happens later, after Make has
  // returned.
  return [=] { return std::make_shared<T>(args...); };
}

// The texts are compared whole, so the order of query parameters and of JSON keys, and the absence
// of spaces, are part of what is tested. Adding, renaming or reordering a parameter in a request
// needs the same change in its row.
TEST_F(RequestCatalogueTest, EveryRequestClassBuildsItsExactRequest) {
  // Held as a std::string so that the rows can join it to literals with a plus sign.
  const std::string api = kApi;
  // The clock does not move between building the table and building the requests, so one constant
  // can stand for the time in every URL that carries t or tmst.
  const std::string T = kTicks;
  SvUserUpdate update;
  update.UserID = 900;
  update.ChildID = 14;
  update.AvatarID = 2;
  update.UnlockedAvatars = {0, 1, 2};
  // A negative delta shows that spent stars are sent with their sign.
  update.StarsDelta = -3;
  update.GameDataTimestamp = 1767225600;
  update.GameData = "eyJ9";
  // The phone number with its plus sign goes into a JSON body here, where it stays as it is. In
  // the SMS request, where a number is part of the URL, the plus becomes %2B.
  SvGuestOverride guest;
  guest.Username = "+8613800001111";
  guest.Password = "credential";
  guest.Stars = 42;
  guest.GameData = "R0Q=";
  guest.SurpriseList = {5, 8};
  guest.AvatarID = 1;
  guest.UnlockedAvatars = {0, 1};
  // The requests built from a whole account take this reference. The fixture's parent pointer
  // keeps the object alive until the factories have run.
  const User& user = *parent;

  // Arguments placed in a URL are percent-encoded: "+" becomes %2B, "@" %40, a space %20, "&" %26
  // and "=" %3D. The SMS number "+86 138&x=1" thus stays one value in the path and in the query,
  // where a raw "&x=1" would start a parameter of its own. SvCheckAvailability is the exception:
  // its argument is the complete URL and is used unchanged.
  const std::vector<Case> cases = {
      // Used by the app's flows.
      {"SvGetUserInfo without update", [] { return std::make_shared<SvGetUserInfo>(0, std::nullopt); },
       APIEndpoint::UserInfo, TokenType::USER, HttpMethod::GET, api + "v3/user/info?timestamp=0&t=" + T, "<none>"},
      {"SvGetUserInfo with update", [=] { return std::make_shared<SvGetUserInfo>(17, update); },
       APIEndpoint::UserInfo, TokenType::USER, HttpMethod::POST, api + "v3/user/info?timestamp=17&t=" + T,
       R"({"UserID":900,"ChildID":14,"AvatarID":2,"UnlockedAvatars":[0,1,2],"StarsDelta":-3,)"
       R"("GameDataTimestamp":1767225600,"GameData":"eyJ9"})"},
      {"SvEmailValidation", Make<SvEmailValidation>(std::string("ana+kids@mail.example")),
       APIEndpoint::EmailValidation, TokenType::SESSION, HttpMethod::GET,
       api + "v1/user/checkMailAddress/ana%2Bkids%40mail.example", "<none>"},
      {"SvEmailConfirmationRequest",
       Make<SvEmailConfirmationRequest>(std::string("ana+kids@mail.example"), std::string("mx"), std::string("es-MX"),
                                        std::string("0a1b"), std::string("AQAB,Eg==")),
       APIEndpoint::GET_EMAIL_CONFIRMATION, TokenType::IP, HttpMethod::POST,
       api + "v1/user/confirm/account/v2?locale=es-MX",
       R"({"email":"ana+kids@mail.example","country_code":"mx","device_id":"0a1b","public_key":"AQAB,Eg=="})"},
      {"SvSMSValidation",
       Make<SvSMSValidation>(std::string("zh-CN"), std::string("+86 138&x=1"), std::string("0a1b"), std::string("K,E")),
       APIEndpoint::SMSValidation, TokenType::NONE, HttpMethod::POST,
       api + "v1/user/verification/code/sms/%2B86%20138%26x%3D1?locale=zh-CN&sms=%2B86%20138%26x%3D1&tmst=" + T,
       R"({"device_id":"0a1b","public_key":"K,E"})"},
      {"SvGetPasswordRequest", Make<SvGetPasswordRequest>(std::string("+8613800001111"), std::string("0a1b")),
       APIEndpoint::GetPassword, TokenType::SESSION, HttpMethod::POST, api + "v1/user/auto",
       R"({"email":"+8613800001111","device_id":"0a1b"})"},
      {"SvRegisterGuestMigration", [=] { return std::make_shared<SvRegisterGuestMigration>(guest); },
       APIEndpoint::RegisterGuestMigration, TokenType::SESSION, HttpMethod::POST, api + "v3/user/migrate/register",
       R"({"Username":"+8613800001111","Password":"credential","Stars":42,"GameData":"R0Q=",)"
       R"("SurpriseList":[5,8],"AvatarID":1,"UnlockedAvatars":[0,1]})"},
      {"SvCheckAvailability", Make<SvCheckAvailability>(std::string("https://legal.example/terms?c=mx&l=es")),
       APIEndpoint::CheckAvailability, TokenType::NONE, HttpMethod::GET, "https://legal.example/terms?c=mx&l=es",
       "<none>"},
      {"SvCheckDeepLinkFootprint", Make<SvCheckDeepLinkFootprint>(std::string("Android"), std::string("203.0.113.9")),
       APIEndpoint::CHECK_DP_FOOTPRINT, TokenType::IP, HttpMethod::POST, api + "v1/fingerprint/check",
       R"({"os":"Android","public_ip":"203.0.113.9"})"},
      {"SvGetContentManager", Make<SvGetContentManager>(), APIEndpoint::GET_CONTENT_MANAGER, TokenType::NONE,
       HttpMethod::GET, api + "v3/catalog/content/manager?platform=android&countryId=52", "<none>"},
      {"SvGetCatalog", [&] { return std::make_shared<SvGetCatalog>(user, 0); }, APIEndpoint::Catalog,
       TokenType::NONE, HttpMethod::GET,
       api + "v3/catalog?locale=es-MX&appVersion=4.2&countryId=52&platform=android&timestamp=0", "<none>"},
      {"SvGetSurpriseCatalog", Make<SvGetSurpriseCatalog>(std::string("1700000000.25"), std::string("es-MX"),
                                                          std::string("52"), 7),
       APIEndpoint::GET_SURPRISE_CATALOG, TokenType::NONE, HttpMethod::GET,
       api + "v3/surprisery?timestamp=1700000000.25&locale=es-MX&countryId=52&codeVersion=7&deviceType=android&tmst=" + T,
       "<none>"},
      {"SvValidateQR",
       Make<SvValidateQR>(std::string("https://qr.example/s?id=5&child=9"), 14, std::string("es-MX"),
                          std::string("52"), 7),
       APIEndpoint::QRUnlockSurprise, TokenType::USER, HttpMethod::GET,
       api + "v3/validateqr?qr_code=https%3A%2F%2Fqr.example%2Fs%3Fid%3D5%26child%3D9&locale=es-MX&countryId=52"
             "&codeVersion=7&deviceType=android&childId=14&unlock=true&tmst=" + T,
       "<none>", 2},
      {"SvGetSurprise", Make<SvGetSurprise>(31, 14, std::string("es-MX"), std::string("52"), 7), APIEndpoint::GetSurprise,
       TokenType::USER, HttpMethod::GET,
       api + "v3/unlocksurprise?surpriseId=31&locale=es-MX&countryId=52&codeVersion=7&deviceType=android&childId=14"
             "&unlock=false&tmst=" + T,
       "<none>", 2},
      {"SvStarUnlockSurprise", Make<SvStarUnlockSurprise>(31, 14, std::string("es-MX"), std::string("52"), 7),
       APIEndpoint::StarUnlockSurprise, TokenType::USER, HttpMethod::GET,
       api + "v3/unlocksurprise?surpriseId=31&locale=es-MX&countryId=52&codeVersion=7&deviceType=android&childId=14"
             "&unlock=true&tmst=" + T,
       "<none>"},

      // Complete, not sent by any flow yet.
      {"SvCountryList", Make<SvCountryList>(), APIEndpoint::CountryList, TokenType::NONE, HttpMethod::GET,
       api + "v1/country/list", "<none>"},
      {"SvRegister", Make<SvRegister>(std::string("es-MX"), std::string(R"({"name":"Ñandú"})")), APIEndpoint::Register,
       TokenType::SESSION, HttpMethod::POST, api + "v1/user/register?locale=es-MX", R"({"name":"Ñandú"})"},
      {"SvTerms", Make<SvTerms>(std::string("es-MX"), 52), APIEndpoint::Terms, TokenType::NONE, HttpMethod::GET,
       api + "v1/termsconds/list?locale=es-MX&countryId=52", "<none>"},
      {"SvLogout", Make<SvLogout>(std::string("es-MX")), APIEndpoint::Logout, TokenType::USER, HttpMethod::GET,
       api + "v1/user/logout?locale=es-MX&tmst=" + T, "<none>"},
      {"SvAbout", Make<SvAbout>(std::string("es-MX")), APIEndpoint::About, TokenType::SESSION, HttpMethod::GET,
       api + "v1/about?locale=es-MX", "<none>"},
      {"SvPasswordRecovery", Make<SvPasswordRecovery>(std::string("es-MX"), std::string("a\"b@mail.example")),
       APIEndpoint::PasswordRecovery, TokenType::SESSION, HttpMethod::POST, api + "v1/user/password/forgot?locale=es-MX",
       R"({"email":"a\"b@mail.example"})"},
      {"SvUnlockedSurprises", Make<SvUnlockedSurprises>(std::string("es-MX"), 14, std::string("52")),
       APIEndpoint::UnlockedSurprises, TokenType::USER, HttpMethod::GET,
       api + "v2/catalog/surprise/unlocked/14?locale=es-MX&countryId=52&t=" + T, "<none>"},
      {"SvGetUserAvatars", Make<SvGetUserAvatars>(std::string("es-MX")), APIEndpoint::UserAvatar, TokenType::USER,
       HttpMethod::GET, api + "v1/user/avatars?locale=es-MX&t=" + T, "<none>"},
      {"SvGetChild", Make<SvGetChild>(std::string("es-MX")), APIEndpoint::GET_CHILD_SETTINGS, TokenType::USER,
       HttpMethod::GET, api + "v1/user/parentalctrl?locale=es-MX&t=" + T, "<none>"},
      {"SvSetChildSettings", [&] { return std::make_shared<SvSetChildSettings>("es-MX", user, 90); },
       APIEndpoint::SET_CHILD_SETTINGS, TokenType::USER, HttpMethod::POST,
       api + "v1/user/parentalctrl/generic/update?locale=es-MX",
       R"({"content_settings":{"age_content_control_enabled":0,"avatar_settings":[)"
       R"({"date_of_birth":1300000000,"id":"3"},{"date_of_birth":1400000000,"id":"14"}]},)"
       R"("physical_activity_repeat_time":10,"show_physical_activity":0,"time_settings":{"hours_per_day":90,"time_range":0}})"},
      {"SvUserNotifications", Make<SvUserNotifications>(std::string("es-MX")), APIEndpoint::USER_NOTIFICATION_SETTINGS,
       TokenType::USER, HttpMethod::GET, api + "v1/user/notifications?locale=es-MX", "<none>"},
      {"SvCreateAvatar", Make<SvCreateAvatar>(std::string("es-MX"), std::string("Lía"), 4), APIEndpoint::CREATE_AVATAR,
       TokenType::USER, HttpMethod::POST, api + "v1/user/avatar/create?locale=es-MX",
       R"({"avatar_id":"4","name":"Lía"})"},
      {"SvUpdateAvatar", Make<SvUpdateAvatar>(std::string("es-MX"), 14, std::string(R"({"name":"x"})")),
       APIEndpoint::UPDATE_AVATAR, TokenType::USER, HttpMethod::POST, api + "v1/user/avatar/update/14?locale=es-MX",
       R"({"name":"x"})"},
      {"SvDeleteAvatar", Make<SvDeleteAvatar>(std::string("es-MX"), 14), APIEndpoint::DELETE_AVATAR, TokenType::USER,
       HttpMethod::POST, api + "v1/user/avatar/remove/14?locale=es-MX", "nil"},
      {"SvUpdateSettings", Make<SvUpdateSettings>(std::string("es-MX"), std::string(R"({"a":1})")),
       APIEndpoint::UPDATE_SETTINGS, TokenType::USER, HttpMethod::POST, api + "v1/user/update?locale=es-MX",
       R"({"a":1})"},
      {"SvUpdateNotifications", Make<SvUpdateNotifications>(std::string("es-MX"), std::string(R"({"b":2})")),
       APIEndpoint::UPDATE_NOTIFICATIONS, TokenType::USER, HttpMethod::POST,
       api + "v1/user/notifications/update?locale=es-MX", R"({"b":2})"},
      {"SvGetSurpriseryCatalog", Make<SvGetSurpriseryCatalog>(7, std::string("es-MX"), std::string("52"), int64_t{12}),
       APIEndpoint::GET_SURPRISERYCATALOG, TokenType::NONE, HttpMethod::GET,
       api + "v2/catalog/families/list?locale=es-MX&countryId=52&surprise=true&timestamp=12&appVersion=4.2", "<none>"},
      {"SvGetPlanetCatalog", Make<SvGetPlanetCatalog>(std::string("es-MX"), std::string("52"), int64_t{12}),
       APIEndpoint::GET_PLANETCATALOG, TokenType::NONE, HttpMethod::GET,
       api + "v2/catalog/planet/list?locale=es-MX&countryId=52&timestamp=12&appVersion=4.2", "<none>"},
      {"SvGetIPAddress", Make<SvGetIPAddress>(), APIEndpoint::GET_IP_ADDRESS, TokenType::IP, HttpMethod::GET,
       std::string(kGateway) + "/development/ws-portlet/api/v1/ipaddress", "<none>"},
      {"SvGetIntroVideo", Make<SvGetIntroVideo>(std::string("es-MX")), APIEndpoint::GetIntroVideo, TokenType::NONE,
       HttpMethod::GET, api + "v3/video/getintroductionvideo?locale=es-MX", "<none>"},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = c.make();
    // This and the token type are compared separately from the URL, since SvGetSurprise and
    // SvStarUnlockSurprise share a path and differ in endpoint and in the unlock flag.
    EXPECT_EQ(r->ServiceType(), c.endpoint);
    EXPECT_EQ(r->TokenType(), c.token);
    EXPECT_EQ(MethodAsSent(*r), c.sent);
    EXPECT_EQ(r->URL(), c.url);
    // Compares the bytes of the body, so the accented letters have to appear as plain UTF-8 and
    // not as escape sequences, while a quote inside a value has to be escaped.
    EXPECT_EQ(BodyText(*r), c.body);
    EXPECT_EQ(r->MaximumTimeoutRetries(), c.timeoutRebuilds);
    // Nothing has been sent at this point: a new request waits, has the response code 0 and
    // carries no headers.
    EXPECT_EQ(r->ServiceState(), ServiceState::WAITING);
    EXPECT_EQ(r->ResponseCode(), 0);
    EXPECT_FALSE(r->Headers().has_value());
  }
}

// Shows the two sides of the rule that MethodAsSent applies in the table: the declared method
// remains POST, and only the missing body turns the request into a GET.
TEST_F(RequestCatalogueTest, DeclaredPostRequestsWithoutBodyGoOutAsGet) {
  SvEmailValidation validation("a@b.example");
  EXPECT_EQ(validation.HttpMethod(), HttpMethod::POST);
  EXPECT_FALSE(validation.RawData().has_value());
  // The same class has a body as soon as an update is passed, as the table's second row shows, so
  // its method on the wire depends on the argument.
  SvGetUserInfo info(3, std::nullopt);
  EXPECT_EQ(info.HttpMethod(), HttpMethod::POST);
  EXPECT_FALSE(info.RawData().has_value());
}

// Goes from the account and child through From to the text that is sent, first with changes that
// need no game data and then with one that does.
TEST_F(RequestCatalogueTest, TheSyncUpdateCarriesGameDataOnlyAfterAChange) {
  // The guard goes by the caller's type, so a double made here is accepted by the child's
  // mutators.
  UserStoreTestDouble store;
  auto child = parent->GetChild(14);
  child->AddStars(&store, 6);
  child->UnlockAvatar(&store, 3);
  // From reads the state at the moment of the call. The object is built before the content
  // changes, so its text is not affected by the step that follows.
  SvUserUpdate plain = SvUserUpdate::From(*parent, *child);
  // Stars and avatars travel in fields of their own and set no game-data time. The time therefore
  // stays 0 and the game data is sent as an empty text.
  EXPECT_EQ(plain.ToString(),
            R"({"UserID":900,"ChildID":14,"AvatarID":0,"UnlockedAvatars":[0,1,3],"StarsDelta":6,)"
            R"("GameDataTimestamp":0,"GameData":""})");

  // Writing content stamps the game-data time, and with that the whole record is included in the
  // next update.
  child->SetContentData(&store, ContentType::Planet, "globe", true);
  SvUserUpdate withData = SvUserUpdate::From(*parent, *child);
  // The fixed clock in seconds, the same instant that the ticks in the URLs stand for.
  EXPECT_EQ(withData.GameDataTimestamp, 1767225600);
  EXPECT_EQ(withData.GameData, child->GetGameData());
  auto decoded = ChildPersistedData::FromGameData(withData.GameData);
  // Stops the test on undecodable data, since the next line reads through the optional.
  ASSERT_TRUE(decoded.has_value());
  // Decoding the text again proves that the new entry is really inside. The comparison with
  // GetGameData alone would also pass if both lacked it.
  EXPECT_EQ(decoded->ChildRemoteContentData.at(ContentType::Planet), "globe");
}

}  // namespace
}  // namespace vta::test
