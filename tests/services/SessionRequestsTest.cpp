// The requests that the recovery chain and the push registration send: endpoint, credential kind, method
// as sent, URL and exact body bytes; and the manager's look-up of a record's field by its saved name.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appbase/DeviceUtils.h"
#include "engine/io/Settings.h"
#include "services/ServiceManager.h"
#include "services/SvDeviceRegister.h"
#include "services/SvLogin.h"
#include "services/SvRegisterPush.h"
#include "services/SvSessionStart.h"
#include "services/accounts/SvUser.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

// The server address from SetUp plus the fixed path "ws-portlet/api/"; the address must be changed
// in both places together.
constexpr const char* kApi = "https://api.test.example/ws-portlet/api/";

class SessionRequestsTest : public EngineFixture {
 protected:
  // The settings must stand before a request is built: the server address ends up in the URL, and
  // app.version in the body of the device registration.
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Settings::Set(ServiceManager::ApiServerSetting, "https://api.test.example/");
    engine::Settings::Set("app.version", "4.2.7");
  }
};

std::string BodyText(const IServiceRequest& r) {
  return r.RawData() ? std::string(r.RawData()->begin(), r.RawData()->end()) : "<none>";
}

TEST_F(SessionRequestsTest, RecoveryAndPushRequestsBuildTheirExactRequests) {
  const std::string api = kApi;
  // Read at run time, as the registration body must carry the same value that GetUDID returns
  // here.
  const std::string udid = DeviceUtils::GetUDID();
  struct Case {
    const char* name;
    // A factory, so that the request is constructed inside the loop, under the trace that names
    // its case.
    std::function<std::shared_ptr<IServiceRequest>()> make;
    APIEndpoint endpoint;
    TokenType token;
    std::string url;
    std::string body;
  };
  // Bodies are compared byte for byte, so the order of the JSON keys counts. An empty push id is
  // sent as the text "null", while "nil" goes out as given. For push registration "pt-BR" yields
  // both locale=pt-BR and countryId=br, and the "&" in the push id and the user name stays
  // unescaped in the JSON.
  const std::vector<Case> cases = {
      {"SvDeviceRegister", [] { return std::make_shared<SvDeviceRegister>("pt-BR"); }, APIEndpoint::DeviceRegister,
       TokenType::NONE, api + "v1/session/client/register?locale=pt-BR",
       R"({"app_version":"4.2.7","app_platform":"ANDROID","device_udid":")" + udid + R"(","app_id":"Vontrel_App"})"},
      {"SvSessionStart with a push id", [] { return std::make_shared<SvSessionStart>("pt-BR", "nil"); },
       APIEndpoint::SessionStart, TokenType::DEVICE, api + "v1/session/start?locale=pt-BR",
       R"({"network_status":"wifi","device_model":"x86_64","device_vendor":"06A40FFA-C79E-724D-BA03-B0BCC8B2FB1D",)"
       R"("screen_width":"1024","os_version":"9.2","locale":"pt-BR","screen_height":"768","os_name":"iPhone OS",)"
       R"("push_id":"nil"})"},
      {"SvSessionStart with an empty push id", [] { return std::make_shared<SvSessionStart>("pt-BR", ""); },
       APIEndpoint::SessionStart, TokenType::DEVICE, api + "v1/session/start?locale=pt-BR",
       R"({"network_status":"wifi","device_model":"x86_64","device_vendor":"06A40FFA-C79E-724D-BA03-B0BCC8B2FB1D",)"
       R"("screen_width":"1024","os_version":"9.2","locale":"pt-BR","screen_height":"768","os_name":"iPhone OS",)"
       R"("push_id":"null"})"},
      {"SvLogin", [] { return std::make_shared<SvLogin>("pt-BR", "+55 11 9&x", "5ebe2294ecd0e0f08eab7690d2a6ee69"); },
       APIEndpoint::Login, TokenType::SESSION, api + "v1/user/login?locale=pt-BR",
       R"({"username":"+55 11 9&x","password":"5ebe2294ecd0e0f08eab7690d2a6ee69"})"},
      {"SvRegisterPush", [] { return std::make_shared<SvRegisterPush>("pt-BR", "id:A&b"); }, APIEndpoint::REGISTER_PUSH,
       TokenType::SESSION, api + "v1/push/register?locale=pt-BR&countryId=br", R"({"push_id":"id:A&b"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = c.make();
    EXPECT_EQ(r->ServiceType(), c.endpoint);
    EXPECT_EQ(r->TokenType(), c.token);
    // All four are POSTs with a body, so they go out as POSTs.
    EXPECT_EQ(r->HttpMethod(), HttpMethod::POST);
    EXPECT_EQ(r->URL(), c.url);
    EXPECT_EQ(BodyText(*r), c.body);
    // The state before sending: no retry after a timeout, still waiting, and no header set at all
    // rather than an empty one.
    EXPECT_EQ(r->MaximumTimeoutRetries(), 0);
    EXPECT_EQ(r->ServiceState(), ServiceState::WAITING);
    EXPECT_FALSE(r->Headers().has_value());
  }
}

TEST(ServiceManagerFields, AFieldIsFoundByItsSavedNameElseEmpty) {
  SvUser user;
  user.UserID = 77;
  user.LoginInfo = "a\"b@mail.example";
  SvChild child;
  child.ChildID = 4;
  user.Children = {child};
  struct Case {
    const char* name;
    // What the look-up returns as text. An empty string stands both for an unset text such as
    // Country and for an unknown name, so a caller cannot tell the two apart.
    std::string expected;
  } cases[] = {
      {"LoginInfo", "a\"b@mail.example"},  // a text as it is, not as JSON
      {"UserID", "77"},
      {"Country", ""},
      {"userid", ""},  // names are exact
      {"NoSuchField", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ServiceManager::GetInstanceField(user, c.name), c.expected);
  }
  // Any other value comes as its JSON text.
  child.UnlockedSurprises = {3, 5};
  // A list becomes compact JSON without spaces, and the same look-up works on SvChild as on
  // SvUser.
  EXPECT_EQ(ServiceManager::GetInstanceField(child, "UnlockedSurprises"), "[3,5]");
  EXPECT_EQ(ServiceManager::GetInstanceField(child, "ChildID"), "4");
}

}  // namespace
}  // namespace vta::test
