// The analytics store: the mapping of app actions to web-analytics events and screens, the user
// dimensions, content screens and the start-up wait.

#include <gtest/gtest.h>

#include <functional>

#include "services/analytics/TrackedActions.h"
#include "appbase/model/AppServiceInfo.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "content/manager/ContentTemplates.h"
#include "appbase/model/StoryPlayerParams.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/device/system/DeviceIdentifier.h"
#include "engine/device/system/NetworkReachability.h"
#include "engine/io/Settings.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Flux/FluxBaseStore.h"
#include "services/ServicesTemplates.h"
#include "services/accounts/Child.h"
#include "services/accounts/SvUser.h"
#include "services/accounts/User.h"
#include "services/analytics/AnalyticsStore.h"
#include "services/analytics/EventManager.h"
#include "services/analytics/OrdrixTracker.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/support/EngineFixture.h"

namespace vta {
namespace {

using Dimensions = std::map<int, std::string>;

// Stands in for the user store, which the analytics store waits for at start.
class UserStoreStandIn : public Flux::FluxBaseStore<UserStoreStandIn> {
 public:
  int FluxStoreID() const override { return static_cast<int>(VTStoreType::UserStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }
  // Ignoring actions is fine because the tests set the current user and child directly through
  // SignIn and BeGuest.
  void OnDispatch(Flux::ActionPtr) override {}

 private:
  // The constructor is private, so the base needs friendship to build the single instance that
  // Instance() returns.
  friend class Flux::FluxBaseStore<UserStoreStandIn>;
  UserStoreStandIn() = default;
};

// 2016-05-10: a child of nine on the fixture's 2026-01-01.
constexpr int kBirthday = 1462838400;

// The payload is a std::any, so a test can hand over a value, a shared pointer or an unrelated
// type and see how the store copes with each.
std::shared_ptr<ContentInfo> Content(ContentType type, const std::string& screenName, std::any payload = {}) {
  auto info = std::make_shared<ContentInfo>();
  info->ContentType = type;
  info->AnalyticsScreenName = screenName;
  info->Payload = std::move(payload);
  return info;
}

class AnalyticsStoreTest : public vta::test::EngineFixture {
 protected:
  // The order matters: the templates must be registered before the store can be instantiated by
  // its template name. A failed ASSERT here keeps the test body from running, so the tests can use
  // m_store and m_plugin without checking them.
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Settings::Set("app.version", "3.1.0");
    RegisterServicesTemplates(Eng().Templates());
    RegisterContentTemplates(Eng().Templates());
    m_nav = &AppNavigationStore::Instance();
    SignIn("female", kBirthday);
    m_store = engine::Instantiate(std::string(AnalyticsStore::Template.Name))->GetComponent<AnalyticsStore>();
    ASSERT_NE(m_store, nullptr);
    m_plugin = m_store->WebAnalytics.Get();
    ASSERT_NE(m_plugin, nullptr);
  }
  // The setting made in SetUp is static state that would leak into later tests, so the overrides
  // are dropped once the fixture has been torn down.
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Settings::ClearOverrides();
  }

  // The child's last argument repeats the user ID 12, which ties it to the signed-in parent.
  // Passing an empty gender or a birthday of -1 produces a profile that lacks that one detail.
  void SignIn(const std::string& gender, int birthday) {
    SvUser sv;
    sv.UserID = 12;
    std::shared_ptr<User> user = User::CreateUser(&sv);
    User::SetCurrent(user);
    Child::SetCurrent(Child::CreateDummy(5, "Mia", gender, birthday, 12));
  }
  // Both the user and the child are replaced. Changing the user alone would leave the child from
  // SetUp current, with its gender and age.
  void BeGuest() {
    std::shared_ptr<User> guest = User::CreateGuest();
    User::SetCurrent(guest);
    Child::SetCurrent(Child::CreateGuest());
  }
  // The tests read the recorded hits right after this call without running a frame, so they rely
  // on the dispatch reaching the store synchronously.
  void Send(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(action); }
  // The action itself carries no content; the store takes it from the navigation store.
  // ActiveContent must therefore be set before the action is sent. Null is allowed and stands for
  // no open content.
  void Open(std::shared_ptr<ContentInfo> content) {
    m_nav->ActiveContent = std::move(content);
    Send(std::make_shared<VTFinishedOpeningScene>());
  }
  // Names are returned in sending order, so one vector comparison checks the number of screens,
  // their paths and their sequence.
  std::vector<std::string> ScreenNames() const {
    std::vector<std::string> names;
    for (const auto& s : m_plugin->Screens()) names.push_back(s.ScreenName);
    return names;
  }

  // These pointers are borrowed and own nothing. A test that destroys the store must not use
  // m_store afterwards.
  AppNavigationStore* m_nav = nullptr;
  AnalyticsStore* m_store = nullptr;
  engine::WebAnalytics* m_plugin = nullptr;
};

TEST_F(AnalyticsStoreTest, ActionsBecomeEventsWithTheUserDimensions) {
  struct Case {
    std::function<Flux::ActionPtr()> make;
    std::string category, action;
    // An absent label and an empty label are different results here: logout sends none at all,
    // while the app rater actions send an empty string. The optional keeps the two apart in the
    // comparison.
    std::optional<std::string> label;
    std::optional<int64_t> value;
  };
  auto track = std::make_shared<AnalyticsTrackEvent>();
  track->SetEventCategory("Surpriseland").SetEventAction("Buy").SetEventLabel("42").SetEventValue(7);
  // Dimension 9 is also a user dimension. For events the user's value wins, so the expected hit
  // has "true" and not "ignored". Screens behave the other way round, see
  // ScreensInsideAContentAreBelowItsPath.
  track->SetCustomDimension(9, "ignored");
  // The avatar actions carry a number, but the label is the avatar's name: 3 gives Robot, 1 gives
  // Pilot and 5 gives Climber. The second argument of the purchase panel, 50, is not reported as
  // the event value.
  const Case cases[] = {
      {[] { return std::make_shared<VTUserDoLogout>(); }, "User", "Logout", std::nullopt, std::nullopt},
      {[] { return std::make_shared<VTAppRaterAccepted>(); }, "AppRater", "AcceptOption", "", std::nullopt},
      {[] { return std::make_shared<VTAppRaterRejected>(); }, "AppRater", "RejectedOption", "", std::nullopt},
      {[] { return std::make_shared<VTAppRaterLater>(); }, "AppRater", "LaterOption", "", std::nullopt},
      {[] { return std::make_shared<VTRTRAccept>(); }, "ReasonToRegister", "RegisterOption", "", std::nullopt},
      {[] { return std::make_shared<VTCancelRTR>(); }, "ReasonToRegister", "CancelOption", "", std::nullopt},
      {[] { return std::make_shared<VTParentGateOpen>(); }, "ParentGate", "Opened", "", std::nullopt},
      {[] { return std::make_shared<VTParentGateVerified>(); }, "ParentGate", "Verified", "", std::nullopt},
      {[] { return std::make_shared<VTParentGateCancel>(); }, "ParentGate", "CancelOption", "", std::nullopt},
      {[] { return std::make_shared<VTSleepLockClosed>(); }, "SleepLock", "ClosedOption", "", std::nullopt},
      {[] { return std::make_shared<VTSleepLockOpened>(); }, "SleepLock", "Opened", "", std::nullopt},
      {[] { return std::make_shared<VTAddStars>(5, "X"); }, "Stars", "earned", "X", 5},
      {[] { return std::make_shared<VTUseStars>(30, "Surprise"); }, "Stars", "used", "Surprise", 30},
      {[track] { return std::make_shared<TrackAnalyticsEventAction>(track); }, "Surpriseland", "Buy", "42", 7},
      {[] { return std::make_shared<TrackQRScan>("Scanned", "ABC123"); }, "QR Scan", "Scanned", "ABC123", std::nullopt},
      {[] { return std::make_shared<VTOpenQRContent>("XYZ"); }, "DeepLink", "OpenContent", "QRCode -> XYZ", std::nullopt},
      {[] { return std::make_shared<VTOpenAvatarPurchasePanel>(3, 50); }, "Avatar", "Unlock Open", "Robot", std::nullopt},
      {[] { return std::make_shared<VTUnlockAvatar>(1); }, "Avatar", "Unlock Completed", "Pilot", std::nullopt},
      {[] { return std::make_shared<VTSelectAvatar>(5); }, "Avatar", "Selected", "Climber", std::nullopt},
  };
  for (const Case& c : cases) {
    // Clearing per case lets the size check prove that one action yields exactly one event, with
    // nothing left over from the row before.
    m_plugin->ClearHits();
    Send(c.make());
    ASSERT_EQ(m_plugin->Events().size(), 1u) << c.category << "/" << c.action;
    EXPECT_TRUE(m_plugin->Screens().empty());
    const auto& hit = m_plugin->Events()[0];
    EXPECT_EQ(hit.Category, c.category);
    EXPECT_EQ(hit.Action, c.action);
    EXPECT_EQ(hit.Label, c.label) << c.action;
    EXPECT_EQ(hit.Value, c.value) << c.action;
    // Dimension 9 tells whether the user has an account, 2 is the gender and 3 the age as text.
    // The child is "9" because its tenth birthday, in May 2026, is still ahead on the fixture's
    // date.
    EXPECT_EQ(hit.CustomDimensions, (Dimensions{{9, "true"}, {2, "female"}, {3, "9"}})) << c.action;
  }
}

TEST_F(AnalyticsStoreTest, GuestWithoutProfileSendsOnlyTheAccountDimensionButLoginSendsAll) {
  BeGuest();
  Send(std::make_shared<VTAddStars>(1, "Y"));
  ASSERT_EQ(m_plugin->Events().size(), 1u);
  EXPECT_EQ(m_plugin->Events()[0].CustomDimensions, (Dimensions{{9, "false"}}));

  // The guest is still current when this is sent, yet the event reports dimension 9 as "true" and
  // includes 2 and 3. Login is thus handled apart from the usual rule; for 2 and 3 only their
  // presence is checked.
  Send(std::make_shared<VTUserDoLogin>());
  ASSERT_EQ(m_plugin->Events().size(), 2u);
  const auto& login = m_plugin->Events()[1];
  EXPECT_EQ(login.Category, "User");
  EXPECT_EQ(login.Action, "Login");
  EXPECT_FALSE(login.Label.has_value());
  EXPECT_FALSE(login.Value.has_value());
  ASSERT_EQ(login.CustomDimensions.count(2), 1u);
  ASSERT_EQ(login.CustomDimensions.count(3), 1u);
  EXPECT_EQ(login.CustomDimensions.at(9), "true");

  // A gender alone, or an age alone, is not enough for dimensions 2 and 3.
  SignIn("", kBirthday);
  Send(std::make_shared<VTAddStars>(1, "Y"));
  // Hits are not cleared in this test, so back() picks the event just sent.
  EXPECT_EQ(m_plugin->Events().back().CustomDimensions, (Dimensions{{9, "true"}}));
  SignIn("male", -1);
  Send(std::make_shared<VTAddStars>(1, "Y"));
  EXPECT_EQ(m_plugin->Events().back().CustomDimensions, (Dimensions{{9, "true"}}));
}

TEST_F(AnalyticsStoreTest, ContentScreensAreSentOnceAndTheFirstIsFollowedByTheConnectivityEvent) {
  Open(Content(ContentType::PlayRoom, "PlayRoom"));
  Open(Content(ContentType::PlayRoom, "PlayRoom"));  // the same screen again: nothing
  Open(Content(ContentType::Planet, "Planet"));
  EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"/PlayRoom", "/Planet"}));
  ASSERT_EQ(m_plugin->Events().size(), 1u);
  EXPECT_EQ(m_plugin->Events()[0].Category, "App");
  // This test leaves the network state as the fixture has it, which the store reports as
  // connected.
  EXPECT_EQ(m_plugin->Events()[0].Action, "Opened with internet");
  EXPECT_EQ(m_plugin->Events()[0].Label, "");
  // False marks a screen and true an event: PlayRoom goes out first, the connectivity event
  // follows at once, then Planet. The second Planet screen brings no further event.
  EXPECT_EQ(m_plugin->Order(), (std::vector<bool>{false, true, false}));
  // Only the first screen of the store carries the app version.
  EXPECT_EQ(m_plugin->Screens()[0].CustomDimensions.at(11), "3.1.0");
  EXPECT_EQ(m_plugin->Screens()[1].CustomDimensions.count(11), 0u);
  EXPECT_EQ(m_store->CurrentScreen(), "/Planet");
}

TEST_F(AnalyticsStoreTest, WithoutNetworkTheFirstScreenReportsItAndNoContentSendsNothing) {
  // The reachability is set before any content opens, because the store reports it along with the
  // first content screen.
  engine::Network::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Open(nullptr);
  EXPECT_TRUE(m_plugin->Screens().empty());
  Open(Content(ContentType::PlayRoom, ""));  // the path "/" is never sent
  EXPECT_TRUE(m_plugin->Screens().empty());
  Open(Content(ContentType::PlayRoom, "PlayRoom"));
  // One event over all three opens shows that the two opens without a usable path do not add
  // connectivity events of their own.
  ASSERT_EQ(m_plugin->Events().size(), 1u);
  EXPECT_EQ(m_plugin->Events()[0].Action, "Opened without internet");
}

TEST_F(AnalyticsStoreTest, StoryScreensCarryTheEnglishTitle) {
  // The last field of the parameters is the title, which is appended to the content path. The
  // payload may hold the parameters by value, as here, or behind a shared pointer, as in the next
  // open.
  Open(Content(ContentType::StoryPlayer, "StoryPlayer", StoryPlayerParams{"u", "1", 0, "The Moon"}));
  Open(Content(ContentType::StoryPlayer, "StoryPlayer",
               std::make_shared<StoryPlayerParams>(StoryPlayerParams{"u", "2", 0, "The Sea"})));
  Open(Content(ContentType::StoryPlayer, "StoryPlayer", StoryPlayerParams{"u", "3", 0, ""}));
  // A payload of another type falls back to the plain path instead of failing. That path,
  // "/StoryPlayer", is already current from the empty title before it, so four opens give three
  // screens.
  Open(Content(ContentType::StoryPlayer, "StoryPlayer", std::string("not story parameters")));
  EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"/StoryPlayer/The Moon", "/StoryPlayer/The Sea", "/StoryPlayer"}));
}

TEST_F(AnalyticsStoreTest, ScreensInsideAContentAreBelowItsPath) {
  Open(Content(ContentType::UserDashboard, "Dashboard"));
  // This drops the dashboard screen and the connectivity event that followed it, leaving just the
  // hits of the two actions below.
  m_plugin->ClearHits();
  Send(std::make_shared<TrackAnalyticsScreenAction>("Register", Dimensions{{9, "override"}, {20, "extra"}}));
  Send(std::make_shared<TrackAnalyticsScreenAction>("Settings"));
  // Each name is joined to the content path, not to the current screen; otherwise the second would
  // be "/Dashboard/Register/Settings".
  ASSERT_EQ(ScreenNames(), (std::vector<std::string>{"/Dashboard/Register", "/Dashboard/Settings"}));
  // The action's own dimensions are merged over the user's, so its value for 9 replaces "true" and
  // 20 is added.
  EXPECT_EQ(m_plugin->Screens()[0].CustomDimensions,
            (Dimensions{{9, "override"}, {2, "female"}, {3, "9"}, {20, "extra"}}));
  EXPECT_EQ(m_store->CurrentScreen(), "/Dashboard/Settings");
  // Inner screens move CurrentScreen but leave ContentScreen alone, which keeps the prefix stable
  // for the next one.
  EXPECT_EQ(m_store->ContentScreen(), "/Dashboard");
}

TEST_F(AnalyticsStoreTest, ScreenMappings) {
  auto surpriseland = Content(ContentType::Surpriseland, "Surpriseland");
  auto playroom = Content(ContentType::PlayRoom, "PlayRoom");
  auto video = std::make_shared<AppServiceInfo>();
  video->ServiceType = AppServiceType::VideoService;
  video->ViewName = "VideoChannel";
  using DS = VTDownloadChange::DownloadState;
  struct Case {
    std::string name;
    std::shared_ptr<ContentInfo> content;
    Flux::ActionPtr action;
    std::vector<std::string> screens;
    std::vector<std::string> eventActions;
  };
  // The rows share one store. Consecutive intro rows both expect "/PlayRoom", so these actions
  // send a path even if it is already current, unlike opened contents. The first row expects no
  // event, so the connectivity event does not follow these screens. When the second and third
  // intro flags are both set, the error wins over the skip.
  const Case cases[] = {
      {"download start", playroom, std::make_shared<VTDownloadChange>(DS::Start, "Planet"), {"/PlayRoom/Download/Planet"}, {}},
      {"download done", playroom, std::make_shared<VTDownloadChange>(DS::Fail, "Planet"), {"/PlayRoom"}, {}},
      {"download, odd state", playroom, std::make_shared<VTDownloadChange>(static_cast<DS>(9), "Planet"), {}, {}},
      {"island", surpriseland, std::make_shared<SLTrackIsland>(IslandType::Creative), {"/Surpriseland/Creative"}, {}},
      {"island elsewhere", playroom, std::make_shared<SLTrackIsland>(IslandType::City), {}, {}},
      {"AR in AR", playroom, std::make_shared<ARTrackGame>(ARGameType::Letters, false), {"/ARGame_Letters"}, {"Letters"}},
      {"main menu", playroom, std::make_shared<VTMainMenuOpened>(), {"/PlayRoom/MainMenu"}, {}},
      {"main menu at start", nullptr, std::make_shared<VTMainMenuOpened>(), {"/Bootstrap/MainMenu"}, {}},
      {"intro", nullptr, std::make_shared<VTIntroVideoStarted>(), {"/intro video"}, {}},
      {"intro error", nullptr, std::make_shared<VTIntroVideoFinished>(true, true, true), {"/"}, {"Error"}},
      {"intro skipped", playroom, std::make_shared<VTIntroVideoFinished>(true, false, true), {"/PlayRoom"}, {"User Skip"}},
      {"intro completed", playroom, std::make_shared<VTIntroVideoFinished>(true, false, false), {"/PlayRoom"}, {"Completed"}},
      {"intro, no outcome", playroom, std::make_shared<VTIntroVideoFinished>(), {"/PlayRoom"}, {}},
      {"service without one open", playroom, std::make_shared<VTServiceOpenened>(), {}, {}},
  };
  for (const Case& c : cases) {
    // No opening action is sent here, so the expected paths show that the store reads the active
    // content when each action arrives.
    m_nav->ActiveContent = c.content;
    m_nav->ActiveService = nullptr;
    m_plugin->ClearHits();
    Send(c.action);
    EXPECT_EQ(ScreenNames(), c.screens) << c.name;
    std::vector<std::string> actions;
    // An event without an action becomes "?", which shows up as a mismatch rather than an
    // exception.
    for (const auto& e : m_plugin->Events()) actions.push_back(e.Action.value_or("?"));
    EXPECT_EQ(actions, c.eventActions) << c.name;
  }

  m_plugin->ClearHits();
  Send(std::make_shared<ARTrackGame>(ARGameType::Letters, true));
  ASSERT_EQ(m_plugin->Events().size(), 1u);
  EXPECT_EQ(m_plugin->Events()[0].Category, "ARGame");
  EXPECT_EQ(m_plugin->Events()[0].Label, "3D Scenario");

  // The island screen becomes the prefix of the main menu's close.
  m_nav->ActiveContent = surpriseland;
  // An island is tracked only while Surpriseland is the active content, hence the assignment
  // before it.
  Send(std::make_shared<SLTrackIsland>(IslandType::Fantasy));
  m_plugin->ClearHits();
  Send(std::make_shared<VTMainMenuClosed>());
  EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"/Surpriseland/Fantasy"}));

  // Services and videos.
  m_nav->ActiveService = video;
  m_plugin->ClearHits();
  Send(std::make_shared<VTServiceOpenened>());
  // Video names have no leading slash, unlike the service screen. The category is an optional
  // middle part: "VideoChannel/Music/Song" with it, "VideoChannel/Clip" without.
  m_store->TrackVideoOpen("Song", std::string("Music"));
  m_store->TrackVideoOpen("Clip", std::nullopt);
  EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"/VideoChannel", "VideoChannel/Music/Song", "VideoChannel/Clip"}));
  // The navigation store holds the same object, so changing its type here takes effect without
  // assigning ActiveService again.
  video->ServiceType = AppServiceType::CamService;
  m_plugin->ClearHits();
  m_store->TrackVideoOpen("Song", std::nullopt);
  EXPECT_TRUE(m_plugin->Screens().empty()) << "videos count only in the video service";
}

TEST_F(AnalyticsStoreTest, QRScansAreAlsoRecordedByTheTracker) {
  engine::DeviceIdentifier::SetUniqueIdentifier("d");
  engine::SceneObject::Create("Ordrix")->AddComponent<Ordrix::OrdrixTracker>();
  Ordrix::OrdrixTracker::InitializeTracker("de", Ordrix::AppEnvironment::Live, Ordrix::AppOS::Android);
  Send(std::make_shared<TrackQRScan>("Scanned", "ABC123"));
  const auto* session = Ordrix::OrdrixTracker::Manager()->ActiveWindow().ActiveSession();
  ASSERT_EQ(session->Count(), 1);
  EXPECT_EQ(session->m_EventList[0].m_Category, "QR Scan");
  // The tracker gets a fixed action name, while the web event for the same scan keeps "Scanned"
  // from the action. The code is the label in both.
  EXPECT_EQ(session->m_EventList[0].m_Action, "ScanCompleted");
  EXPECT_EQ(session->m_EventList[0].m_Label, "ABC123");
  EXPECT_EQ(m_plugin->Events().size(), 1u);
}

TEST_F(AnalyticsStoreTest, StartWaitsForTheUserStoreNavigationAndAStartedContentManager) {
  // The navigation store already exists from SetUp, so what holds the start back here is the user
  // store and the content manager.
  TickFrames(3);
  EXPECT_FALSE(m_store->IsReady()) << "no user store yet";
  UserStoreStandIn::Instance();
  auto* manager = engine::SceneObject::Create("ContentManager")->AddComponent<ContentManager>();
  TickFrames(3);
  EXPECT_FALSE(m_store->IsReady()) << "the content manager has not finished starting";
  // Actions are mapped all the same.
  Send(std::make_shared<VTAddStars>(1, "early"));
  EXPECT_EQ(m_plugin->Events().size(), 1u);
  manager->Initialized = true;
  // The wait is released by the flag above, but the store needs running time to notice it. The
  // elapsed time also makes CurrentScreenStart greater than zero.
  TickSeconds(2);
  EXPECT_TRUE(m_store->IsReady());
  EXPECT_EQ(m_store->CurrentScreen(), "/Bootstrap");
  EXPECT_EQ(m_store->ContentScreen(), "/Bootstrap");
  EXPECT_GT(m_store->CurrentScreenStart(), 0.0f);
}

TEST_F(AnalyticsStoreTest, WithoutThePluginEveryActionIsAcceptedAndNothingIsSent) {
  // The store from SetUp has the plugin, so it is removed first. The frame after it lets the
  // destruction finish before Instance() is asked for a store, which then comes without a plugin.
  engine::Destroy(&m_store->Object());
  TickFrames(1);
  AnalyticsStore* bare = AnalyticsStore::Instance();
  TickFrames(1);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->WebAnalytics.Get(), nullptr);
  Open(Content(ContentType::PlayRoom, "PlayRoom"));
  Send(std::make_shared<VTAddStars>(1, "X"));
  Send(std::make_shared<TrackAnalyticsEventAction>());  // no record at all
  Send(std::make_shared<TrackQRScan>("Scanned", "C"));  // tracker not started
  Send(std::make_shared<VTIntroVideoFinished>(true, false, false));
  // The screen is still recorded in the store when nothing can be sent, and the intro's end
  // returns to the content path.
  EXPECT_EQ(bare->CurrentScreen(), "/PlayRoom");
}

}  // namespace
}  // namespace vta
