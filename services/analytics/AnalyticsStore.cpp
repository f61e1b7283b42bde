/*
 * Turns dispatched actions into analytics events and screen views. OnDispatch picks a branch by
 * the action's type; the login builds its own event, and the other reports pass through
 * LogEventInternal or LogScreenInternal, which add the user's dimensions and hand a hit to the web
 * analytics plugin. m_CurrentScreen keeps the path of the shown content, with a story title or
 * island where there is one. Passing screens such as the main menu are reported without changing
 * it, so it can be reported again when they close. StartRoutine gives the screen fields their
 * first values once the stores and the content are ready.
 */
#include "services/analytics/AnalyticsStore.h"

#include <any>

#include "appbase/model/OpenNow.h"
#include "services/analytics/TrackedActions.h"
#include "appbase/model/AppServiceInfo.h"
#include "appbase/model/ContentInfo.h"
#include "appbase/model/ContentCommands.h"
#include "appbase/model/StoryPlayerParams.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/device/system/Application.h"
#include "engine/device/system/NetworkReachability.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/VTActions.h"
#include "services/accounts/AvatarModelType.h"
#include "services/accounts/Child.h"
#include "services/accounts/User.h"
#include "services/analytics/OrdrixTracker.h"

namespace vta {
namespace {

// Enumeration names as the reports spell them; a value outside the enumeration reads as its number.
std::string AvatarName(int id) {
  // Indexed by avatar id, so the order has to match the enumeration and the bound below has to
  // match the length: 3 gives Robot, 7 gives the text 7.
  static const char* const names[] = {"Scuba", "Pilot", "Warrior", "Robot", "Firefighter", "Climber", "Total"};
  if (id >= 0 && id < 7) return names[id];
  return std::to_string(id);
}

std::string IslandName(IslandType island) {
  // Same scheme as AvatarName: 3 gives City, 5 gives the text 5.
  static const char* const names[] = {"Home", "Nature", "Creative", "City", "Fantasy"};
  const int i = static_cast<int>(island);
  if (i >= 0 && i < 5) return names[i];
  return std::to_string(i);
}

std::string GameName(ARGameType game) {
  // There is no default case: a value without a case leaves the switch and is reported as its
  // number.
  switch (game) {
    case ARGameType::Unknown: return "Unknown";
    case ARGameType::Letters: return "Letters";
  }
  return std::to_string(static_cast<int>(game));
}

// The state name of the play room while a download panel is shown.
constexpr const char* kPlayRoomDownloadState = "Download";

// Accepts a payload that holds the parameters either directly or through a shared_ptr; the pointer
// form of any_cast yields null on a type mismatch instead of throwing. The result is borrowed from
// the payload, so the content must outlive it, and it may be null even for the right type when the
// shared_ptr is empty.
const StoryPlayerParams* StoryParams(const std::any& payload) {
  if (const auto* params = std::any_cast<StoryPlayerParams>(&payload)) return params;
  if (const auto* shared = std::any_cast<std::shared_ptr<StoryPlayerParams>>(&payload)) return shared->get();
  return nullptr;
}

}  // namespace

void AnalyticsStore::RegisterTemplate(engine::TemplateRegistry& templates) {
  templates.Register(std::string(Template.Name), [](engine::SceneObject& root) {
    // The plugin is created first so the store can be given it. While that reference is empty, the
    // log methods still update their own state but send nothing.
    auto* plugin = root.AddComponent<engine::WebAnalytics>();
    auto* store = root.AddComponent<AnalyticsStore>();
    store->WebAnalytics = plugin;
  });
}

void AnalyticsStore::Initialize() {
  FluxBaseComponentPersistentStore::Initialize();
}

void AnalyticsStore::Start() {
  StartCoroutine(StartRoutine());
}

// Waits by yielding and testing again, one condition after the other, so a dependency that comes
// late only delays the start.
engine::Routine AnalyticsStore::StartRoutine() {
  // The user store, then the navigation store, then a started content manager.
  while (!VTDispatcher::Instance().GetStore(static_cast<int>(VTStoreType::UserStore))) co_yield nullptr;
  while (!VTDispatcher::Instance().GetStore(static_cast<int>(VTStoreType::AppNavigation))) co_yield nullptr;
  while (!ContentReady())
    co_yield nullptr;
  // A starting path that is not "/" lets TrackContentChange see the first content as a change.
  // m_IsReady turns true last, when these fields are filled.
  m_CurrentScreen = "/Bootstrap";
  m_CurrentInternalScreen = "/Bootstrap";
  m_CurrentScreenStart = engine::Time::Elapsed();
  m_IsReady = true;
}

std::shared_ptr<ContentInfo> AnalyticsStore::ActiveContent() { return WhatIsOpen().Content; }

std::shared_ptr<AppServiceInfo> AnalyticsStore::ActiveService() { return WhatIsOpen().Service; }

std::string AnalyticsStore::BasePath() const {
  std::shared_ptr<ContentInfo> content = ActiveContent();
  return content ? "/" + content->AnalyticsScreenName : "/";
}

void AnalyticsStore::AddUserDimensions(std::map<int, std::string>& dimensions) const {
  // No account at all counts as the guest.
  std::shared_ptr<User> user = User::Current();
  // Written as text for both cases, so an event or screen built here states the login status
  // either way.
  dimensions[GA_CUSTOM_DIMENSION_LOG_LOGGED_USER_INDEX] = (!user || user->IsGuest()) ? "false" : "true";
  std::shared_ptr<Child> child = Child::Current();
  // Gender and age go together: a child with a gender but age 0 adds neither.
  if (child && !child->Gender().empty() && child->Age() > 0) {
    dimensions[GA_CUSTOM_DIMENSION_LOG_AVATAR_SEX_INDEX] = child->Gender();
    dimensions[GA_CUSTOM_DIMENSION_LOG_AVATAR_AGE_INDEX] = std::to_string(child->Age());
  }
}

void AnalyticsStore::LogEventInternal(const std::string& category, const std::string& action,
                                      const std::optional<std::string>& label, std::optional<int> value) {
  // The record is reused between events, so it starts from a blank one; otherwise a label, value
  // or dimension of the previous event would remain.
  m_ReusableTrackEvent = AnalyticsTrackEvent{};
  m_ReusableTrackEvent.SetEventCategory(category).SetEventAction(action);
  if (label) m_ReusableTrackEvent.SetEventLabel(*label);
  AddUserDimensions(m_ReusableTrackEvent.CustomDimensions);
  if (value) m_ReusableTrackEvent.SetEventValue(value);

  engine::WebAnalytics* plugin = WebAnalytics.Get();
  if (!plugin) return;
  engine::WebAnalyticsEventHit hit;
  hit.Category = m_ReusableTrackEvent.Category;
  hit.Action = m_ReusableTrackEvent.Action;
  // An empty label is still copied into the hit, while nullopt leaves the hit's label untouched.
  // The star and logout branches of OnDispatch show both uses of the optional arguments.
  if (label) hit.Label = m_ReusableTrackEvent.Label;
  if (m_ReusableTrackEvent.Value) hit.Value = *m_ReusableTrackEvent.Value;
  hit.CustomDimensions = m_ReusableTrackEvent.CustomDimensions;
  plugin->LogEvent(hit);
}

void AnalyticsStore::LogScreenInternal(const std::string& screenTitle,
                                       const std::optional<std::map<int, std::string>>& customDimensions) {
  m_ReusableTrackScreen = AnalyticsTrackScreen{};
  m_ReusableTrackScreen.SetScreenName(screenTitle);
  // Only the first screen this store logs carries the application version; the flag keeps it off
  // the later ones.
  if (!m_TrackedAppVersion) {
    m_TrackedAppVersion = true;
    m_ReusableTrackScreen.SetCustomDimension(GA_CUSTOM_DIMENSION_APP_VERSION, engine::Application::Version());
  }
  // Records what was reported last, passing screens included, whereas m_CurrentScreen is left to
  // the callers.
  m_CurrentInternalScreen = screenTitle;
  m_CurrentScreenStart = engine::Time::Elapsed();
  AddUserDimensions(m_ReusableTrackScreen.CustomDimensions);
  if (customDimensions)
    for (const auto& [index, text] : *customDimensions) m_ReusableTrackScreen.SetCustomDimension(index, text);

  engine::WebAnalytics* plugin = WebAnalytics.Get();
  if (!plugin) return;
  plugin->LogScreen(engine::WebAnalyticsScreenHit{m_ReusableTrackScreen.ScreenName,
                                                  m_ReusableTrackScreen.CustomDimensions});
}

// Builds its event without LogEventInternal, because AddUserDimensions would read the login status
// from the current user and leave out an incomplete child.
void AnalyticsStore::TrackLogin() {
  m_ReusableTrackEvent = AnalyticsTrackEvent{};
  m_ReusableTrackEvent.SetEventCategory("User").SetEventAction("Login");
  // Set outright, so the report does not depend on whether the new account is already the current
  // one.
  m_ReusableTrackEvent.SetCustomDimension(GA_CUSTOM_DIMENSION_LOG_LOGGED_USER_INDEX, "true");
  // The login always reports the child's gender and age, whatever they are.
  if (std::shared_ptr<Child> child = Child::Current()) {
    m_ReusableTrackEvent.SetCustomDimension(GA_CUSTOM_DIMENSION_LOG_AVATAR_SEX_INDEX, child->Gender());
    m_ReusableTrackEvent.SetCustomDimension(GA_CUSTOM_DIMENSION_LOG_AVATAR_AGE_INDEX, std::to_string(child->Age()));
  }
  engine::WebAnalytics* plugin = WebAnalytics.Get();
  if (!plugin) return;
  engine::WebAnalyticsEventHit hit;
  hit.Category = m_ReusableTrackEvent.Category;
  hit.Action = m_ReusableTrackEvent.Action;
  hit.CustomDimensions = m_ReusableTrackEvent.CustomDimensions;
  plugin->LogEvent(hit);
}

void AnalyticsStore::TrackContentChange() {
  std::shared_ptr<ContentInfo> content = ActiveContent();
  const std::string path = content ? "/" + content->AnalyticsScreenName : "/";
  // Skips a repeated opening of the same content. After a story, m_CurrentScreen also holds the
  // title, as in /Stories/Fox, so the bare /Stories differs from it and goes on.
  if (path == m_CurrentScreen) return;
  m_CurrentScreen = path;
  // With nothing open the path has already become "/", so opening the same content again later
  // counts as a change.
  if (!content) return;
  if (content->ContentType == ContentType::StoryPlayer) {
    const StoryPlayerParams* params = StoryParams(content->Payload);
    if (params && !params->EnglishTitle.empty()) m_CurrentScreen += "/" + params->EnglishTitle;
  }
  if (m_CurrentScreen.empty() || m_CurrentScreen == "/") return;
  LogScreenInternal(m_CurrentScreen, std::nullopt);
  // The network status is sent once, after the first content screen that is really reported; a
  // content without a screen name returns above and leaves the flag set.
  if (s_IsFirstScreenTrack) {
    s_IsFirstScreenTrack = false;
    SendInternetStatusEvent();
  }
}

void AnalyticsStore::TrackServiceAccess() {
  // m_CurrentScreen is not touched, so it still names the content beneath the service.
  if (std::shared_ptr<AppServiceInfo> service = ActiveService()) LogScreenInternal("/" + service->ViewName, std::nullopt);
}

void AnalyticsStore::TrackScreenInContent(const std::string& screenName,
                                          const std::optional<std::map<int, std::string>>& customDimensions) {
  // The name is appended to a copy: with /Room as current screen, Shop and then Map give
  // /Room/Shop and /Room/Map, not a growing path.
  LogScreenInternal(m_CurrentScreen + "/" + screenName, customDimensions);
}

void AnalyticsStore::SendInternetStatusEvent() {
  // Any kind of connection counts as internet; only NotReachable does not.
  const bool reachable = engine::Network::InternetReachability() != engine::NetworkReachability::NotReachable;
  LogEventInternal("App", reachable ? "Opened with internet" : "Opened without internet", "", std::nullopt);
}

void AnalyticsStore::TrackVideoOpen(const std::string& videoName, const std::optional<std::string>& videoCollection) {
  std::shared_ptr<AppServiceInfo> service = ActiveService();
  // Videos are reported only while a video service is open. A service view Videos with collection
  // Songs and video Rain gives Videos/Songs/Rain, or Videos/Rain without a collection.
  if (!service || service->ServiceType != AppServiceType::VideoService) return;
  std::string screen = service->ViewName;
  if (videoCollection) screen += "/" + *videoCollection;
  screen += "/" + videoName;
  LogScreenInternal(screen, std::nullopt);
}

void AnalyticsStore::OnDispatch(Flux::ActionPtr action) {
  if (!action) return;
  const std::string empty;
  // Short form for events with an empty label and no value. It captures by reference, so it must
  // not outlive this call.
  auto event = [&](const char* category, const char* name) { LogEventInternal(category, name, empty, std::nullopt); };

  // The first matching branch handles the action and the rest are not tested; an action that
  // matches none reports nothing.
  if (Flux::Is<VTUserDoLogin>(action)) {
    TrackLogin();
  } else if (Flux::Is<VTUserDoLogout>(action)) {
    LogEventInternal("User", "Logout", std::nullopt, std::nullopt);
  } else if (Flux::Is<VTAppRaterAccepted>(action)) {
    event("AppRater", "AcceptOption");
  } else if (Flux::Is<VTAppRaterRejected>(action)) {
    event("AppRater", "RejectedOption");
  } else if (Flux::Is<VTAppRaterLater>(action)) {
    event("AppRater", "LaterOption");
  } else if (Flux::Is<VTRTRAccept>(action)) {
    event("ReasonToRegister", "RegisterOption");
  } else if (Flux::Is<VTCancelRTR>(action)) {
    event("ReasonToRegister", "CancelOption");
  } else if (Flux::Is<VTParentGateOpen>(action)) {
    event("ParentGate", "Opened");
  } else if (Flux::Is<VTParentGateVerified>(action)) {
    event("ParentGate", "Verified");
  } else if (Flux::Is<VTParentGateCancel>(action)) {
    event("ParentGate", "CancelOption");
  } else if (Flux::Is<VTFinishedOpeningScene>(action)) {
    TrackContentChange();
  } else if (Flux::Is<VTServiceOpenened>(action)) {
    TrackServiceAccess();
  } else if (Flux::Is<VTSleepLockClosed>(action)) {
    event("SleepLock", "ClosedOption");
  } else if (Flux::Is<VTSleepLockOpened>(action)) {
    event("SleepLock", "Opened");
  } else if (auto add = Flux::As<VTAddStars>(action)) {
    // The reason becomes the label and the amount the event's value, so 5 stars earned are sent as
    // the number 5.
    LogEventInternal("Stars", "earned", add->Reason, add->Amount);
  } else if (auto use = Flux::As<VTUseStars>(action)) {
    LogEventInternal("Stars", "used", use->Reason, use->Amount);
  } else if (auto track = Flux::As<TrackAnalyticsEventAction>(action)) {
    // The record's own custom dimensions are not used. An action without a record reports nothing.
    if (track->Event)
      LogEventInternal(track->Event->Category, track->Event->Action, track->Event->Label, track->Event->Value);
  } else if (auto scan = Flux::As<TrackQRScan>(action)) {
    LogEventInternal("QR Scan", scan->Action, scan->Code, std::nullopt);
    // The tracker is started at start-up; before that (or without it) the scan is only reported here.
    if (Ordrix::OrdrixTracker::Initialized())
      Ordrix::OrdrixTracker::TrackQRCode(Ordrix::EventQRType::ScanCompleted, scan->Code);
  } else if (auto screen = Flux::As<TrackAnalyticsScreenAction>(action)) {
    TrackScreenInContent(screen->ScreenName, screen->Dimensions);
  } else if (auto download = Flux::As<VTDownloadChange>(action)) {
    switch (download->State) {
      case VTDownloadChange::DownloadState::Start:
        // A download shows as a screen below the content: for content Room and item Car,
        // /Room/Download/Car.
        LogScreenInternal(BasePath() + "/" + kPlayRoomDownloadState + "/" + download->ItemName, std::nullopt);
        break;
      case VTDownloadChange::DownloadState::Success:
      case VTDownloadChange::DownloadState::Cancel:
      case VTDownloadChange::DownloadState::Fail:
        // Success, cancel and failure all end the download panel, so each reports the content's
        // own screen again and the outcome is not told apart.
        LogScreenInternal(BasePath(), std::nullopt);
        break;
    }
  } else if (auto qr = Flux::As<VTOpenQRContent>(action)) {
    LogEventInternal("DeepLink", "OpenContent", "QRCode -> " + qr->QRCode, std::nullopt);
  } else if (auto island = Flux::As<SLTrackIsland>(action)) {
    std::shared_ptr<ContentInfo> content = ActiveContent();
    // Island changes are ignored unless the island content is the one open.
    if (content && content->ContentType == ContentType::Surpriseland) {
      // Rebuilt from the base path each time, so a second island replaces the first: /Land/City
      // becomes /Land/Nature. Storing it lets the closing of the main menu report the island
      // again.
      m_CurrentScreen = BasePath() + "/" + IslandName(island->IslandType);
      LogScreenInternal(m_CurrentScreen, std::nullopt);
    }
  } else if (auto game = Flux::As<ARTrackGame>(action)) {
    // One game start gives both a screen and an event; the event's label tells whether the 3D
    // fallback was used.
    const std::string name = GameName(game->GameType);
    LogScreenInternal("/ARGame_" + name, std::nullopt);
    LogEventInternal("ARGame", name, game->Fallback ? "3D Scenario" : "AR Scenario", std::nullopt);
  } else if (auto panel = Flux::As<VTOpenAvatarPurchasePanel>(action)) {
    LogEventInternal("Avatar", "Unlock Open", AvatarName(panel->AvatarID), std::nullopt);
  } else if (auto unlock = Flux::As<VTUnlockAvatar>(action)) {
    LogEventInternal("Avatar", "Unlock Completed", AvatarName(unlock->AvatarID), std::nullopt);
  } else if (auto select = Flux::As<VTSelectAvatar>(action)) {
    LogEventInternal("Avatar", "Selected", AvatarName(select->AvatarID), std::nullopt);
  } else if (Flux::Is<VTMainMenuOpened>(action)) {
    std::shared_ptr<ContentInfo> content = ActiveContent();
    // Before any content is open the menu is placed under /Bootstrap, the same path StartRoutine
    // begins with.
    LogScreenInternal(content ? "/" + content->AnalyticsScreenName + "/MainMenu" : "/Bootstrap/MainMenu", std::nullopt);
  } else if (Flux::Is<VTMainMenuClosed>(action)) {
    // Opening the menu left m_CurrentScreen alone, so this returns to the exact screen beneath,
    // story title or island included.
    LogScreenInternal(m_CurrentScreen, std::nullopt);
  } else if (Flux::Is<VTIntroVideoStarted>(action)) {
    LogScreenInternal("/intro video", std::nullopt);
  } else if (auto intro = Flux::As<VTIntroVideoFinished>(action)) {
    // The video's own screen is over, so the content's screen is reported before the outcome.
    LogScreenInternal(BasePath(), std::nullopt);
    // Only one outcome is sent: an error wins over a skip, and a skip over completion. With no
    // flag set, only the screen above is reported.
    if (intro->Error)
      event("Intro Video", "Error");
    else if (intro->Skipped)
      event("Intro Video", "User Skip");
    else if (intro->Completed)
      event("Intro Video", "Completed");
  }
}

}  // namespace vta
