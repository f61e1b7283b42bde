// A parent logs in to the parents' area and the dashboard's page cannot be shown: when its server cannot
// be reached the parent reads that the connection failed, when the server refuses the page that access
// was denied; either way OK leaves the parents' area.

#include <gtest/gtest.h>

#include <string>

#include "appbase/localization/VTLanguageManager.h"
#include "framework/App/VTConstants.h"
#include "services/ServiceManager.h"
#include "tests/support/server/AppServerDouble.h"
#include "tests/support/server/RefusingPort.h"
#include "tests/support/road/Road.h"
#include "tests/support/road/RoadSteps.h"

namespace vta::test {
namespace {

constexpr const char* kText = "Templates/MessageBox/Root/Content/Text";
constexpr const char* kOk = "Templates/MessageBox/Root/Content/OkButton";
constexpr const char* kLogin = "Dashboard/Access/LoginPanel/";

class DashboardRoad : public RoadTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The parent gate passed from the menu, the log-in form filled by typing and sent.
  Road::Result LogIn(Road& road) {
    if (auto menu = steps::FirstStartToTheMenu(road); !menu) return menu;
    if (auto tapped = road.Tap(steps::kMenu + "ParentalButton"); !tapped) return tapped;
    if (auto gate = steps::PassTheParentGate(road); !gate) return gate;
    if (auto dashboard = road.UntilScene("UserDashboardScene"); !dashboard) return dashboard;
    if (auto tapped = road.Tap("Dashboard/AccessTab", 5); !tapped) return tapped;
    if (auto tapped = road.Tap(std::string(kLogin) + "EmailField", 5); !tapped) return tapped;
    if (auto typed = road.Type("parent@example.org\n"); !typed) return typed;
    if (auto tapped = road.Tap(std::string(kLogin) + "PasswordField"); !tapped) return tapped;
    if (auto typed = road.Type("secret\n"); !typed) return typed;
    return road.Tap(std::string(kLogin) + "LoginButton");
  }

  // The message shown says `key` in the shown language; OK closes the parents' area.
  Road::Result SaysAndCloses(Road& road, const char* key) {
    if (auto shown = road.UntilActive(kOk, 20); !shown) return shown;
    road.Seconds(0.5f);
    const std::string expected = VTLanguageManager::Instance()->GetTextValue(key);
    if (road.ShownText(kText) != expected)
      return ::testing::AssertionFailure() << "the message reads \"" << road.ShownText(kText) << "\", not \"" << expected << "\"";
    if (auto screen = road.CheckScreen(); !screen) return screen;
    if (auto tapped = road.Tap(kOk); !tapped) return tapped;
    return road.Until("the parents' area closes", [&] { return road.ActiveSceneName() != "UserDashboardScene"; }, 10);
  }

  RoadOptions Options(const std::string& dashboard) {
    Server().AddAccount("parent@example.org", ServiceManager::ToMD5Hash("secret"));
    Server().Route("GET", "v3/user/info", Credential::User, [](const LoggedRequest&) {
      return Reply{200,
                   R"({"Timestamp":3,"UserID":7,"LoginInfo":"parent@example.org","Country":"12","MaxPlayTime":0,)"
                   R"("Children":[{"ChildID":70,"Name":"Ada"}]})",
                   {}};
    });
    RoadOptions options;
    options.language = GetParam();
    options.settings = {{"services.parentalDashboard", dashboard}};
    return options;
  }
};

TEST_P(DashboardRoad, AnUnreachablePageSaysTheConnectionFailed) {
  RefusingPort nobody;
  Road& road = Start(Options(nobody.Url("/")));
  ASSERT_TRUE(LogIn(road));
  EXPECT_TRUE(SaysAndCloses(road, VTConstants::PageNotReached));
}

TEST_P(DashboardRoad, ARefusedPageSaysAccessWasDenied) {
  Server().Route("GET", "dashboard/" + std::string(GetParam()) + "/welcome", Credential::None,
                 [](const LoggedRequest&) { return Reply{403, "", {}}; });
  Road& road = Start(Options(Server().BaseUrl() + AppServerDouble::ApiRoot + "dashboard/"));
  ASSERT_TRUE(LogIn(road));
  EXPECT_TRUE(SaysAndCloses(road, VTConstants::Forbidden));
  EXPECT_FALSE(Server().RequestsTo("/welcome").empty()) << "the page was asked for";
}

INSTANTIATE_TEST_SUITE_P(Languages, DashboardRoad, ::testing::Values("en", "he"));

}  // namespace
}  // namespace vta::test
