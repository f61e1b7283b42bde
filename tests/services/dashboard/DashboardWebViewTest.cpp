// The dashboard's web view against the local app-server double: the in-app marker, the availability check,
// how the view is shown, the login form filled on load, and the page messages.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appbase/dialogs/MessageBox.h"
#include "content/manager/ContentTemplates.h"
#include "engine/device/screen/Screen.h"
#include "engine/device/services/WebView.h"
#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Flux/FluxBaseStore.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/dashboard/DashboardPages.h"
#include "services/dashboard/RegisterRenderer.h"
#include "services/dashboard/VTWebView.h"
#include "shell/ShellTemplates.h"
#include "tests/services/ServiceClientFixture.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/server/RefusingPort.h"

namespace vta::test {
namespace {

// Each test drives one VTWebView through the double. The double answers the availability check,
// while the view's own loads are read back from LoadedUrls, so the two steps can be checked apart.
class DashboardWebViewTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    RegisterContentTemplates(Eng().Templates());
    // Both routes ask for no credential, so a page opens without a sign-in. Only the tests about
    // the login form sign a parent in.
    Server().Route("GET", "dash/en/welcome", Credential::None, [](const LoggedRequest&) { return Reply{200, "ok", {}}; });
    Server().Route("GET", "dash/en/login", Credential::None, [](const LoggedRequest&) { return Reply{200, "ok", {}}; });
    // The dashboard address and Base() share one root, so what Dashboard builds can be compared
    // with Base() plus a path.
    Client().ParentalDashboardWebView = Base();
    // Language and country differ here, so the "en" in the expected page address can only come
    // from the language.
    VTExternal::VTExternalInterface::Instance().GetAppContext = [] {
      VTExternal::VTAppContextData context;
      context.LanguageCode = "en";
      context.CountryCode = "de";
      return context;
    };
    recorder.Attach();
    holder = engine::SceneObject::Create("Dashboard")->AddComponent<VTWebView>();
  }
  void TearDown() override {
    recorder.Detach();
    // The interface is one instance for the whole process. A hook left in place would still answer
    // in the next test.
    VTExternal::VTExternalInterface::Instance().GetAppContext = nullptr;
    ServiceClientFixture::TearDown();
  }

  std::string Base() { return Server().BaseUrl() + AppServerDouble::ApiRoot + "dash/"; }
  // Opens a page and runs until its view has loaded (or a message shows).
  engine::WebView* Open(const std::string& url) {
    holder->OpenWebView(url);
    // The view exists before its check has ended, so waiting for Current() alone would return too
    // early. The first loaded address or a message marks the end. EXPECT is used because ASSERT
    // needs a function returning void, so callers must test the returned pointer themselves.
    EXPECT_TRUE(RunUntil([&] { return MessageShown() || (holder->Current() && !holder->Current()->LoadedUrls().empty()); }, 30));
    Frames(2);
    return holder->Current();
  }
  // HasInstance() is asked first because this is polled while there may be no box to read Active
  // from.
  bool MessageShown() { return MessageBox::HasInstance() && MessageBox::Instance()->Active; }

  ActionRecorder recorder;
  VTWebView* holder = nullptr;
};

TEST_F(DashboardWebViewTest, APageIsCheckedThenShownSlidingInWithTheInAppMarker) {
  engine::WebView* view = Open(Dashboard::WelcomePage());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->LoadedUrls().size(), 1u);
  EXPECT_EQ(view->LoadedUrls()[0], Base() + "en/welcome?in_app=1");
  // One request at the server and one load in the view: the check carries the same marker as the
  // address that is then opened.
  const auto checks = Server().RequestsTo("dash/en/welcome");
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].query, "in_app=1");
  EXPECT_TRUE(view->Visible());
  EXPECT_EQ(view->ShownFromEdge(), engine::WebViewEdge::Bottom);
  EXPECT_FLOAT_EQ(view->ShowDuration(), 0.4f);
  EXPECT_FALSE(view->BackButtonEnabled);
  EXPECT_FALSE(view->ToolbarVisible);
  EXPECT_TRUE(view->SpinnerShownWhileLoading);
  EXPECT_FALSE(MessageShown());
}

TEST_F(DashboardWebViewTest, TheMarkerIsAppendedEvenToAnAddressWithAQuery) {
  engine::WebView* view = Open(Base() + "en/welcome?from=mail");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->LoadedUrls().at(0), Base() + "en/welcome?from=mail?in_app=1");
}

TEST_F(DashboardWebViewTest, ANewPageReplacesTheWebViewOfTheLastOne) {
  engine::WebView* first = Open(Dashboard::WelcomePage());
  // The raw pointer dangles once the first view is gone, and a new view could even get the same
  // address. The Ref turns false when its object is destroyed, so it is what shows the
  // replacement.
  engine::Ref<engine::WebView> firstRef(first);
  engine::WebView* second = Open(Base() + "en/login");
  EXPECT_FALSE(firstRef);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(holder->Object().GetComponents<engine::WebView>().size(), 1u);
}

TEST_F(DashboardWebViewTest, AnUnreachablePageSaysSoAndItsOkClosesTheDashboard) {
  RefusingPort refused;
  holder->OpenWebView(refused.Url("/en/welcome"));
  ASSERT_TRUE(RunUntil([&] { return MessageShown(); }, 30));
  EXPECT_EQ(MessageBox::Instance()->m_TextMessage->text, "ERROR_MESSAGE_PAGE_NOT_REACHED");
  // The view is already made when the check fails, but nothing has been loaded into it. It goes
  // away only when the message is confirmed.
  ASSERT_NE(holder->Current(), nullptr);
  EXPECT_TRUE(holder->Current()->LoadedUrls().empty());
  // Starting from portrait makes the landscape check below mean something: the orientation can
  // only have been changed by closing.
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  MessageBox::Instance()->Apply();
  Frames(2);
  EXPECT_EQ(recorder.Count<VTOpenPreviousContent>(), 1);
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(holder->Current(), nullptr);
}

TEST_F(DashboardWebViewTest, LoginPagesOfTheDashboardGetTheAccountOnEveryLoadEvenAFailedOne) {
  // The quote and the backslash would end or bend a JavaScript string if written as they are. The
  // script must hold each with a backslash before it, so one quote becomes two characters and one
  // backslash becomes two.
  SignInParent("pa\"rent\\@example.org");
  // With no status from the responder the load stays open until FinishLoad ends it, so the test
  // picks the status and the form is filled once.
  engine::WebView::SetResponder([](const std::string&) { return std::optional<int>(); });
  engine::WebView* view = Open(Base() + "en/login");
  ASSERT_NE(view, nullptr);
  view->FinishLoad(500);
  const auto& scripts = view->EvaluatedScripts();
  // One load gives three scripts, and their order counts: e-mail, password, then the click that
  // sends both.
  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(scripts[0],
            "document.getElementById(\"parental_dashboard_email_input\").value = \"pa\\\"rent\\\\@example.org\";");
  EXPECT_NE(scripts[1].find("parental_dashboard_password_input"), std::string::npos);
  EXPECT_NE(scripts[1].find(User::Current()->Password()), std::string::npos);
  EXPECT_EQ(scripts[2], "document.getElementById(\"parental_dashboard_enter\").click();");
  // A second load of a page without "login" adds nothing.
  view->Load(Base() + "en/welcome");
  view->FinishLoad(200);
  EXPECT_EQ(view->EvaluatedScripts().size(), 3u);
}

TEST_F(DashboardWebViewTest, ThePasswordNeverGoesToALoginPageOfAnotherSite) {
  SignInParent();
  engine::WebView* view = Open(Dashboard::WelcomePage());
  ASSERT_NE(view, nullptr);
  // This address also contains "login", so the site is the only thing that can hold the scripts
  // back.
  view->Load("https://elsewhere.example/login");
  view->FinishLoad(200);
  EXPECT_TRUE(view->EvaluatedScripts().empty());
}

TEST_F(DashboardWebViewTest, PageMessages) {
  struct Case {
    const char* name;
    std::string pageUrl;  // empty: stay on the dashboard page
    std::string message;
    int logouts;
    int closes;
    bool removed;
  };
  // A logout also closes the dashboard, hence one of each. Paths are compared whole: "logout_now"
  // fails although it begins with a known path, and "x/close_webview" fails although it ends with
  // one.
  const std::vector<Case> cases = {
      {"logout", "", "app://logout", 1, 1, true},
      {"close without a pending registration", "", "app://close_webview", 0, 1, true},
      {"unknown path", "", "app://logout_now", 0, 0, false},
      {"path with a prefix", "", "app://x/close_webview", 0, 0, false},
      {"from another site", "https://elsewhere.example/page", "app://logout", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder is shared by all rounds, so it is cleared to make the counts belong to one
    // case. The page is opened anew because a removing case leaves no view behind.
    recorder.Clear();
    engine::WebView* view = Open(Dashboard::WelcomePage());
    ASSERT_NE(view, nullptr);
    // The foreign page is loaded into the same view and sends the same text as the first case, so
    // only the page's address decides that nothing happens.
    if (!c.pageUrl.empty()) {
      view->Load(c.pageUrl);
      view->FinishLoad(200);
    }
    view->PostMessage(c.message);
    Frames(1);
    EXPECT_EQ(recorder.Count<VTUserDoLogout>(), c.logouts);
    EXPECT_EQ(recorder.Count<VTOpenPreviousContent>(), c.closes);
    EXPECT_EQ(holder->Current() == nullptr, c.removed);
  }
}

TEST_F(DashboardWebViewTest, ACloseRequestClosesTheDashboardInLandscape) {
  engine::WebView* view = Open(Dashboard::WelcomePage());
  ASSERT_NE(view, nullptr);
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  // No frame is run before the checks: the action and the turn to landscape have both happened
  // when RequestClose returns.
  EXPECT_TRUE(view->RequestClose());
  EXPECT_EQ(recorder.Count<VTOpenPreviousContent>(), 1);
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::LandscapeLeft);
}

TEST(DashboardPages, SmsCodesReadTheSameFromNumbersAndTexts) {
  // An empty code and a missing one are different results: "" gives an empty string, null or no
  // code gives nullopt. Blanks are dropped inside the code too, so " 12 34 " reads as "1234".
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {R"({"result":{"code":123456}})", "123456"},
      {R"({"result":{"code":"123456"}})", "123456"},
      {R"({"result":{"code":" 12 34 "}})", "1234"},
      {R"({"result":{"code":""}})", ""},
      {R"({"result":{"code":null}})", std::nullopt},
      {R"({"result":{}})", std::nullopt},
      {R"({"result":"x"})", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const auto& [body, expected] : cases) {
    SCOPED_TRACE(body);
    EXPECT_EQ(Dashboard::RegisterRenderer::ParseSmsCode(body), expected);
  }
}

TEST(DashboardPages, WebViewMessagesSplitIntoSchemePathAndArguments) {
  // An argument without "=" is still listed, so "c" can be found. A text without a scheme, as in
  // the last check, is taken as the path.
  const auto m = engine::WebViewMessage::Parse("app://close_webview?a=1&b=&c");
  EXPECT_EQ(m.Scheme, "app");
  EXPECT_EQ(m.Path, "close_webview");
  EXPECT_EQ(m.Args.at("a"), "1");
  EXPECT_EQ(m.Args.at("b"), "");
  EXPECT_EQ(m.Args.count("c"), 1u);
  EXPECT_EQ(engine::WebViewMessage::Parse("logout").Path, "logout");
}

}  // namespace
}  // namespace vta::test
