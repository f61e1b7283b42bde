/*
 * Checks how a link that opens the app is sorted and where it ends up. A link either carries a
 * content code, belongs to the brand's web domain, or does neither and at most corrects the screen
 * orientation. While the start-up component exists, links may be parked on it; later they become
 * actions on the app dispatcher, which a recorder registered after the navigation store collects.
 * Tests that need a receiver load a start scene first, and some then load a plain scene to leave
 * start-up behind. Links arriving before a receiver exists must wait and be delivered in order.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "engine/core/Scene.h"
#include "engine/device/services/DeepLink.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Settings.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "shell/AppDeepLinkReceiver.h"
#include "shell/Bootstraper.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace vta;

// This domain carries its trailing slash, while the web domain has none; ExtractCode is given it
// in the same form.
constexpr const char* kQrDomain = "qr.corvanta.biz/";
constexpr const char* kWebDomain = "vta.corvanta.com";

// The recorder's log grows over a whole test unless ShowDashboard clears it, so counts include
// earlier links.
class DeepLinkReceiverTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Settings::Set(AppDeepLinkReceiver::WebDomainSetting, kWebDomain);
    engine::Settings::Set(AppDeepLinkReceiver::QRDomainSetting, kQrDomain);
    // Called only to create the store, so that it is registered before the recorder and handles
    // each action first.
    AppNavigationStore::Instance();
    VTDispatcher::Instance().RegisterStore(&m_log);
  }
  void TearDown() override {
    // The dispatcher holds a pointer to a member of this fixture, so it has to be removed before
    // the fixture goes away.
    VTDispatcher::Instance().UnregisterStore(&m_log);
    EngineFixture::TearDown();
  }

  // A start-up scene of that name with the start-up component and the receiver.
  void LoadStartScene(const std::string& name) {
    // The scene is built inside LoadScene, which is when m_boot and m_receiver are filled. Tests
    // pick the name because the receiver treats the start-up scenes differently from others.
    Eng().Scenes().Register(name, [this](engine::Scene& scene) {
      auto* boot = scene.CreateObject("Bootstrap")->AddComponent<Bootstraper>();
      m_boot = boot;
      auto* receiver = scene.CreateObject("DeepLinkReceiver")->AddComponent<AppDeepLinkReceiver>();
      receiver->m_Bootstraper = boot;
      m_receiver = receiver;
    });
    ASSERT_NE(Eng().SceneLoader().LoadScene(name), nullptr);
    TickFrames(1);
  }
  // Loading this after a start scene ends start-up: the start-up component goes with its scene,
  // while the receiver lives on.
  void LoadPlainScene(const std::string& name) {
    Eng().Scenes().Register(name, [](engine::Scene&) {});
    ASSERT_NE(Eng().SceneLoader().LoadScene(name), nullptr);
    TickFrames(1);
  }
  // A content manager whose registry holds the parental dashboard, shipped with the app.
  void RegisterDashboard() {
    auto* manager = engine::SceneObject::Create("ContentManager")->AddComponent<ContentManager>();
    auto record = std::make_shared<ContentInfo>();
    record->ContentType = ContentType::UserDashboard;
    record->EntrySceneName = "UserDashboardScene";
    record->AlwaysAvailable = true;
    manager->RegisterContent(record);
  }
  // Goes through the real dispatcher, so the navigation store takes the dashboard as shown. The
  // log is then cleared, and what a test counts afterwards was caused by its own links.
  void ShowDashboard() {
    auto dashboard = std::make_shared<ContentInfo>();
    dashboard->ContentType = ContentType::UserDashboard;
    VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenContent>(dashboard, "UserDashboardScene"));
    m_log.actions.clear();
  }

  // Sees every action on the app dispatcher after the shell's stores.
  vta::test::ActionRecorder m_log;
  // Both are Refs because loading a scene or Destroy may remove the objects during a test; they
  // then read as null.
  engine::Ref<Bootstraper> m_boot;
  engine::Ref<AppDeepLinkReceiver> m_receiver;
};

TEST(DeepLinkCodeTest, TheCodeALinkCarries) {
  struct Case {
    const char* url;
    const char* code;
  };
  // The utm_medium parameter counts on any site, and its last occurrence wins: A followed by B
  // gives B. Without it, only an http or https link on the short domain gives a code, namely
  // everything after the last slash, query included, so /p/ABC?x=1 gives ABC?x=1. A port or
  // sub-domain does not matter, but upper case in the host or parameter name does.
  const Case cases[] = {
      {"https://shop.example.com/item?ref=box&utm_medium=QR12345", "QR12345"},
      // Right after "?" the first piece holds the whole start of the link.
      {"https://shop.example.com/item?utm_medium=QR1", "https://shop.example.com/item?QR1"},
      {"https://a.example.com/?utm_medium=A&x=1&utm_medium=B", "B"},
      {"https://a.example.com/?x=1&utm_medium=", ""},
      {"https://a.example.com/?UTM_MEDIUM=A", ""},  // case-sensitive
      {"http://qr.corvanta.biz/ABC123", "ABC123"},
      {"http://qr.corvanta.biz/", ""},  // ends in a slash: an empty last piece
      {"http://qr.corvanta.biz/p/ABC?x=1", "ABC?x=1"},
      {"http://qr.corvanta.biz/ABC&utm_medium=Z9", "Z9"},  // the parameter wins
      {"http://QR.corvanta.biz/ABC", ""},
      {"https://elsewhere.example.com/ABC", ""},
      // Only the short domain itself (or a sub-domain) gives a path code, not a page that names it.
      {"https://elsewhere.example/?r=qr.corvanta.biz/ABC", ""},
      {"https://qr.corvanta.biz.elsewhere.example/ABC", ""},
      {"https://qr.corvanta.biz@elsewhere.example/ABC", ""},
      {"ftp://qr.corvanta.biz/ABC", ""},
      {"https://go.qr.corvanta.biz:8443/ABC", "ABC"},
  };
  for (const Case& c : cases) EXPECT_EQ(AppDeepLinkReceiver::ExtractCode(c.url, kQrDomain), c.code) << c.url;
}

// Two kinds of link are parked in separate fields: for a QR link only its code, for a dashboard
// link the whole address. Neither overwrites the other.
TEST_F(DeepLinkReceiverTest, WhileStartingTheLinksAreParkedOnTheStartUpComponent) {
  LoadStartScene("BootstrapScene");
  m_receiver->OnAppOpenedByExternalURL("http://qr.corvanta.biz/CODE1");
  m_receiver->OnAppOpenedByExternalURL("https://vta.corvanta.com/register?token=t");
  EXPECT_EQ(m_boot->ContentToOpen, "CODE1");
  EXPECT_EQ(m_boot->PerformRegisterURL, "https://vta.corvanta.com/register?token=t");
  m_receiver->OnAppOpenedByExternalURL("http://qr.corvanta.biz/CODE2");  // a later link replaces the parked one
  EXPECT_EQ(m_boot->ContentToOpen, "CODE2");
  // Parking replaces dispatching; the start-up component holds the links and no action is sent
  // yet.
  EXPECT_TRUE(m_log.actions.empty());
}

TEST_F(DeepLinkReceiverTest, InTheDependenciesSceneOnlyDashboardLinksAreParked) {
  LoadStartScene("bootstrapdependenciesscene");  // names compare ignoring case
  m_receiver->OnAppOpenedByExternalURL("https://vta.corvanta.com/register");
  m_receiver->OnAppOpenedByExternalURL("https://x.example.com/?a=1&utm_medium=QR7");
  EXPECT_EQ(m_boot->PerformRegisterURL, "https://vta.corvanta.com/register");
  // The code is not parked in this scene but dispatched at once, as the single action below shows.
  EXPECT_EQ(m_boot->ContentToOpen, "");
  auto opened = m_log.Of<VTOpenQRContent>();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]->QRCode, "QR7");
  EXPECT_TRUE(m_log.Of<VTOpenContent>().empty());
}

TEST_F(DeepLinkReceiverTest, AfterStartUpDashboardLinksOpenTheDashboardOrItsWebView) {
  LoadStartScene("BootstrapScene");
  // Replaces the start scene, so there is no start-up component left to park on.
  LoadPlainScene("PlayRoomScene");
  ASSERT_TRUE(m_receiver) << "the receiver survives scene loads";
  RegisterDashboard();

  m_receiver->OnAppOpenedByExternalURL("https://vta.corvanta.com/register?x=1");
  // Confirms that start-up is over; otherwise the link could have been parked instead of opening
  // anything.
  EXPECT_EQ(m_boot.Get(), nullptr);
  auto opened = m_log.Of<VTOpenContent>();
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_NE(opened[0]->Content, nullptr);
  EXPECT_EQ(opened[0]->Content->ContentType, ContentType::UserDashboard);
  // The full address, query included, travels as the content's payload. It has to be stored as a
  // std::string, since any_cast throws for another type.
  EXPECT_EQ(std::any_cast<std::string>(opened[0]->Content->Payload), "https://vta.corvanta.com/register?x=1");

  // With the dashboard shown the page opens in its web view; the dashboard is not opened again.
  ShowDashboard();
  m_receiver->OnAppOpenedByExternalURL("https://vta.corvanta.com/page");
  ASSERT_EQ(m_log.Of<VTOpenWebView>().size(), 1u);
  EXPECT_EQ(m_log.Of<VTOpenWebView>()[0]->Url, "https://vta.corvanta.com/page");
  // ShowDashboard emptied the log, so this covers only the link sent after it.
  EXPECT_TRUE(m_log.Of<VTOpenContent>().empty());

  // A QR link is dispatched at once outside the start-up scene.
  m_receiver->OnAppOpenedByExternalURL("http://qr.corvanta.biz/Q9");
  ASSERT_EQ(m_log.Of<VTOpenQRContent>().size(), 1u);
  EXPECT_EQ(m_log.Of<VTOpenQRContent>()[0]->QRCode, "Q9");
}

TEST_F(DeepLinkReceiverTest, PagesThatOnlyNameTheBrandDomainNeverReachTheDashboard) {
  LoadStartScene("BootstrapScene");
  LoadPlainScene("PlayRoomScene");
  RegisterDashboard();
  // In turn the domain stands in the query, at the front of a longer host, before an @ as user
  // information, and behind an extra letter without a dot; the last two use schemes other than
  // http and https.
  const char* foreign[] = {
      "https://elsewhere.example/x?r=vta.corvanta.com",
      "https://vta.corvanta.com.elsewhere.example/",
      "https://vta.corvanta.com@elsewhere.example/",
      "https://xvta.corvanta.com/",
      "javascript://vta.corvanta.com/%0Aalert(1)",
      "file:///sdcard/vta.corvanta.com.html",
  };
  for (const char* url : foreign) m_receiver->OnAppOpenedByExternalURL(url);
  // The links are tried in both states, because a dashboard link acts differently in each: with
  // the dashboard closed it would open it, with the dashboard shown it would open the web view.
  EXPECT_TRUE(m_log.Of<VTOpenContent>().empty());
  ShowDashboard();
  for (const char* url : foreign) m_receiver->OnAppOpenedByExternalURL(url);
  EXPECT_TRUE(m_log.Of<VTOpenWebView>().empty());
  EXPECT_TRUE(m_log.Of<VTOpenContent>().empty());

  // The brand's own host and its sub-domains still do.
  m_receiver->OnAppOpenedByExternalURL("https://parents.vta.corvanta.com/page");
  // Plain http and an explicit port are accepted, as only the host name is compared.
  m_receiver->OnAppOpenedByExternalURL("http://vta.corvanta.com:8080/other");
  ASSERT_EQ(m_log.Of<VTOpenWebView>().size(), 2u);
  EXPECT_EQ(m_log.Of<VTOpenWebView>()[0]->Url, "https://parents.vta.corvanta.com/page");
}

TEST_F(DeepLinkReceiverTest, LinksWithoutACodeOnlyFixTheOrientation) {
  LoadStartScene("BootstrapScene");
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  // An empty link, a short-domain link with an empty code and an unrelated page: none may park or
  // dispatch anything.
  for (const char* url : {"", "http://qr.corvanta.biz/", "https://elsewhere.example.com/a?b=c"}) {
    m_receiver->OnAppOpenedByExternalURL(url);
  }
  EXPECT_TRUE(m_log.actions.empty());
  EXPECT_EQ(m_boot->ContentToOpen, "");
  EXPECT_EQ(m_boot->PerformRegisterURL, "");
  // The turn is delayed: the screen is still portrait after 0.15 s and landscape by 0.35 s, so the
  // wait ends between the two.
  TickSeconds(0.15f);
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait);
  TickSeconds(0.2f);
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::LandscapeLeft);
}

TEST_F(DeepLinkReceiverTest, TheOrientationReadBeforeTheWaitDecides) {
  LoadStartScene("BootstrapScene");
  // Already landscape when the link arrives, so no turn is due.
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  m_receiver->OnAppOpenedByExternalURL("");
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);  // turned during the wait
  // Longer than the wait. Had the orientation been read at its end, the portrait set meanwhile
  // would have been turned to landscape.
  TickSeconds(0.5f);
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::Portrait);
}

TEST_F(DeepLinkReceiverTest, TheParkedCodeIsTakenOnce) {
  LoadStartScene("BootstrapScene");
  m_receiver->SetCode("C1");
  EXPECT_EQ(m_receiver->RetrieveCode(), "C1");
  // Taking the code clears it, so the same content cannot be opened twice from one link.
  EXPECT_EQ(m_receiver->RetrieveCode(), "");
}

TEST_F(DeepLinkReceiverTest, ThePlatformsLinksReachTheReceiverAlsoWhenTheyCameFirst) {
  // The address the app was launched with comes from a setting, the next one from a call; with no
  // receiver present, both are deferred.
  engine::Settings::Set(engine::DeepLink::LaunchUrlSetting, "http://qr.corvanta.biz/LAUNCH");
  engine::DeepLink::Open("https://x.example.com/?a=b&utm_medium=EARLY");
  EXPECT_EQ(engine::DeepLink::Deferred().size(), 2u);
  LoadStartScene("OtherStartScene");  // not the start-up scene: codes are dispatched
  auto opened = m_log.Of<VTOpenQRContent>();
  ASSERT_EQ(opened.size(), 2u);
  // Deferred links are delivered in order, the launch address first.
  EXPECT_EQ(opened[0]->QRCode, "LAUNCH");
  EXPECT_EQ(opened[1]->QRCode, "EARLY");
  // Delivery empties the queue, so a later receiver would not get the same links again.
  EXPECT_TRUE(engine::DeepLink::Deferred().empty());

  // With a receiver present the link is handled within the call, so no frame has to pass before
  // the check.
  engine::DeepLink::Open("http://qr.corvanta.biz/NOW");
  EXPECT_EQ(m_log.Of<VTOpenQRContent>().back()->QRCode, "NOW");

  // Once the receiver is gone links wait again.
  engine::Destroy(&m_receiver->Object());
  // The frame lets the destruction take effect before the receiver is checked.
  TickFrames(1);
  EXPECT_FALSE(engine::DeepLink::HasReceiver());
  engine::DeepLink::Open("http://qr.corvanta.biz/LATER");
  // Only the newest link waits; NOW was handed over directly and never stayed in the queue.
  EXPECT_EQ(engine::DeepLink::Deferred(), std::vector<std::string>{"http://qr.corvanta.biz/LATER"});
}

}  // namespace
