/*
 * Runs the app's start-up as a chain that begins in Start and ends in LaunchRoutine, which picks
 * the first thing the user sees. StartRoutine goes through the expansion file, orientation,
 * managers and first-session steps in order and chooses the intro video. From the AR warning on,
 * control passes through callbacks: closing the warning leads to AfterWarning, and the end of the
 * video leads to LaunchApp. PerformRegisterURL and ContentToOpen can be filled from outside while
 * this runs and are read only at launch. Progress is reported as stages 0 to 10.
 */
#include "shell/Bootstraper.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "appbase/DeviceUtils.h"
#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "content/cache/CacheManager.h"
#include "content/surprises/SurpriseStore.h"
#include "appbase/model/SvSurpriseState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/system/Application.h"
#include "engine/device/input/Input.h"
#include "engine/device/system/Permissions.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/effects/iPhoneSpeaker.h"
#include "services/accounts/User.h"
#include "services/analytics/AnalyticsStore.h"
#include "services/analytics/OrdrixTracker.h"
#include "services/userstore/UserStore.h"
#include "shell/IntroVideoPlayer.h"
#include "shell/VTMainMenu.h"
#include "shell/navigation/AppNavigationStore.h"


namespace vta {

namespace {

std::string Lower(std::string text) {
  // The parameter is an unsigned char because std::tolower is undefined for negative values, which
  // bytes of non-ASCII text can have where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The surprise store's promotions: whether one is the starting point.
bool PromotionIsStartingPoint() {
  SurpriseStore* store = SurpriseStore::Instance();
  // Without a store there is no promotion, and the launch goes on to the main menu.
  if (!store) return false;
  for (const auto& entry : store->Promotions())
    if (entry.second.IsStartingPoint()) return true;
  return false;
}

void CreateSurpriseStore() { SurpriseStore::Instance(); }

}  // namespace

// Four of the values switch features off; limitUserTracking is "true" because it is itself a
// restriction.
void Bootstraper::DisableEngineAnalytics() {
  engine::Settings::Set("engine.analytics.enabled", "false");
  engine::Settings::Set("engine.analytics.deviceStatsEnabled", "false");
  engine::Settings::Set("engine.analytics.limitUserTracking", "true");
  engine::Settings::Set("engine.analytics.performanceReporting", "false");
  engine::Settings::Set("engine.analytics.initializeOnStartup", "false");
}

void Bootstraper::SetStageBulletPoint(int stage, const std::string& text) {
  // Recorded and logged before the range check, so the last stage stays known even in a scene
  // without bullets.
  m_lastStage = stage;
  m_lastStageText = text;
  engine::Log::Info("[Bootstrap] " + text);
  // An index without a bullet also leaves the label unchanged.
  if (stage < 0 || static_cast<size_t>(stage) >= m_StageBulletPoints.size()) return;
  if (engine::SceneObject* bullet = m_StageBulletPoints[static_cast<size_t>(stage)].Get()) bullet->SetActive(true);
  if (engine::Text* label = m_StageText.Get()) label->text = text;
}

void Bootstraper::SetScreenOrientation(engine::ScreenOrientation orientation) {
  // Only a fixed orientation is accepted; automatic rotation throws before the screen is touched.
  if (orientation == engine::ScreenOrientation::AutoRotation) {
    throw std::runtime_error(kAutoRotationExceptionText);
  }
  engine::Screen::SetOrientationWithinFamily(orientation);
}

bool Bootstraper::ValidateIPv4(const std::string& ip) {
  // std::all_of is true for an empty range, so this rejects the empty string as well as blanks.
  if (std::all_of(ip.begin(), ip.end(), [](unsigned char c) { return std::isspace(c); })) return false;
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    const size_t dot = ip.find('.', from);
    // Empty parts are kept, so "1..2.3" still counts as four parts and is rejected by the length
    // check below.
    parts.push_back(ip.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  if (parts.size() != 4) return false;
  if (std::all_of(parts.begin(), parts.end(), [](const std::string& p) { return p == "0"; })) return false;
  for (const std::string& part : parts) {
    // The length and digit checks have to come before std::stoi, which throws on text without a
    // number and on values too large for an int.
    if (part.empty() || part.size() > 3) return false;
    if (!std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
    if (std::stoi(part) > 255) return false;
  }
  return true;
}

void Bootstraper::Start() {
  // A save that was killed half-way leaves its temporary file behind; nothing else ever removes it.
  for (const std::string& folder : {engine::Application::PersistentDataPath(), engine::Application::TemporaryCachePath()})
    if (int removed = engine::Files::RemoveStaleTemporaryFiles(folder))
      engine::Log::Info("[Bootstrap] Temporary files of unfinished saves removed from " + folder + ": " +
                        std::to_string(removed));
  iPhoneSpeaker::ForceToSpeaker();
  m_startTask = StartCoroutine(StartRoutine());
}

// The order of the steps matters: the user store is read for the first-session test only after
// InitializeRoutine has run, and the video is chosen before the warning because AfterWarning reads
// m_videoURL.
engine::Routine Bootstraper::StartRoutine() {
  engine::QualitySettings::SetVSyncCount(2);
  // A missing setting counts as a debug build, so logging is switched off only where the setting
  // is explicitly false. The stage messages below then go unlogged too.
  if (!engine::Settings::GetBool(kDebugBuildSetting, true)) engine::Log::SetEnabled(false);
  // Only the label's object is hidden; SetStageBulletPoint still writes the stage text into it.
  if (engine::Text* label = m_StageText.Get()) label->Object().SetActive(false);
  if (engine::Text* label = m_EnvText.Get()) label->Object().SetActive(false);
  SetStageBulletPoint(0, "Starting Initialization...");

  {
    // Stepped by hand, with one yield of the outer routine per step. That is enough here because
    // the inner routine yields nothing but null; if it has nothing to do, it ends on the first
    // step and costs no yield.
    engine::Routine wait = ExpansionFileRoutine();
    while (wait.MoveNext()) co_yield nullptr;
  }

  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  SetStageBulletPoint(1, "Initializing orientation.");
  SetScreenOrientation(engine::ScreenOrientation::LandscapeLeft);
  co_yield nullptr;

  {
    // Yielded as a whole rather than stepped by hand: it yields WaitUntil conditions, and a manual
    // loop would discard them and run on without waiting.
    engine::Routine init = InitializeRoutine();
    co_yield std::move(init);
  }

  SetStageBulletPoint(7, "Initialization complete.");
  co_yield engine::WaitForEndOfFrame{};

  UserStore* userStore = UserStore::Instance();
  // Without a user store this counts as a later start, so neither the address lookup nor the video
  // takes place.
  const bool firstStart = userStore && userStore->NumberOfSessions() == 1;
  if (firstStart) {
    SetStageBulletPoint(8, "Checking Deeplink footprint.");
    engine::Routine check = DeepLinkCheckRoutine();
    co_yield std::move(check);
  } else {
    SetStageBulletPoint(8, "No deeplink check needed");
  }

  // A missing store counts as not accepted, so the warning is shown.
  const bool acceptedWarning = userStore && userStore->AcceptedARWarning();
  m_videoURL.clear();

  if (firstStart) {
    // Stays empty when there is no user or locale, and the lookup then falls back to "en". The
    // code is lowercased to match lowercase keys such as "en". If "en" is missing too, the URL
    // stays empty and AfterWarning skips the video.
    std::string language;
    if (auto user = User::Current())
      if (const Locale* locale = user->GetLocale()) language = Lower(locale->LanguageCode());
    if (auto it = m_VideoDB.find(language); it != m_VideoDB.end()) {
      m_videoURL = it->second;
    } else if (auto en = m_VideoDB.find("en"); en != m_VideoDB.end()) {
      m_videoURL = en->second;
    }
    SetStageBulletPoint(9, "Playing Intro Video");
  } else {
    co_yield nullptr;
    SetStageBulletPoint(9, "Skipping video");
  }

  if (!acceptedWarning) {
    ShowArMessage([this] {
      // Stored before the intro starts, so quitting during the video does not bring the warning
      // back on the next start.
      if (UserStore* store = UserStore::Instance()) store->SetAcceptedARWarning(true);
      AfterWarning();
    });
  } else {
    AfterWarning();
  }
}

void Bootstraper::AfterWarning() {
  IntroVideoPlayer* player = m_IntroPlayer.Get();
  // Both cases still have to launch: this is the only way forward from here, and without the call
  // start-up would end on the splash screen.
  if (m_videoURL.empty() || !player) {
    if (!m_videoURL.empty()) engine::Log::Warning("[Bootstrap] No intro video player in the scene; skipping the video");
    LaunchApp(kLaunchDelaySeconds);
    return;
  }
  player->Play(m_videoURL, [this] { LaunchApp(kLaunchDelaySeconds); }, true);
}

// Ends at once unless the option is on, the platform is Android and the downloader is running. A
// missing main file is fetched and waited for. A main file that is present while the app's data
// path is not an ".obb" needs only the storage permission.
engine::Routine Bootstraper::ExpansionFileRoutine() {
  if (!UseAPKExpansionFilesOnAndroid || engine::Application::Platform() != engine::RuntimePlatform::Android ||
      !engine::ExpansionFileDownloader::IsRunning())
    co_return;
  using engine::ExpansionFileDownloader;
  using engine::Permissions;
  const std::string folder = ExpansionFileDownloader::GetExpansionFilePath();
  if (folder.empty()) throw std::runtime_error(kStorageExceptionText);
  std::string mainPath = ExpansionFileDownloader::GetMainOBBPath(folder);
  const std::string dataPath = engine::Settings::GetString("app.dataPath");
  // The length check comes first because size() - 4 would wrap around for a path shorter than four
  // characters.
  const bool dataIsObb = dataPath.size() >= 4 && dataPath.compare(dataPath.size() - 4, 4, ".obb") == 0;
  if (dataIsObb || mainPath.empty()) {
    // The data already comes from an ".obb" and the main file exists, so there is nothing to
    // fetch.
    if (!mainPath.empty()) co_return;
    Permissions::RequestUserPermission(Permissions::ExternalStorageWrite, [] { ExpansionFileDownloader::FetchOBB(); });
    // Checks again after each yield until the file's path is reported; start-up goes no further
    // before that.
    while (true) {
      co_yield nullptr;
      if (!ExpansionFileDownloader::GetMainOBBPath(folder).empty()) co_return;
    }
  }
  m_ExternalStoragePermissionConceded = Permissions::HasUserAuthorizedPermission(Permissions::ExternalStorageWrite);
  while (!m_ExternalStoragePermissionConceded) {
    // The request is repeated on each pass until the callback sets the flag, which is what ends
    // the loop.
    Permissions::RequestUserPermission(Permissions::ExternalStorageWrite,
                                       [this] { m_ExternalStoragePermissionConceded = true; });
    co_yield nullptr;
  }
}

engine::Routine Bootstraper::InitializeRoutine() {
  SetStageBulletPoint(2, "Initializing Language.");
  // Has no time limit, so the language manager must exist by now; BuildBootstrapScene sets it up
  // with the first scene.
  co_yield engine::WaitUntil{[] { return VTLanguageManager::Initialized(); }};

  SetStageBulletPoint(3, "Initializing User.");
  UserStore::Instance();
  // The analytics store follows the app's actions from here on.
  if (!AnalyticsStore::InstanceExists()) engine::Instantiate("Templates/AnalyticsStore");

  SetStageBulletPoint(4, "Initializing Cache & AppNavigation.");
  CacheManager::Instance();
  AppNavigationStore::Instance();

  SetStageBulletPoint(5, "Initializing SurpriseStore.");
  CreateSurpriseStore();

  SetStageBulletPoint(6, "Initializing ContentManager.");
  co_yield engine::WaitUntil{[] { return ContentManager::HasInstance(); }};

  // Started only after the user, cache, navigation and surprise stores have been requested above.
  if (ContentManager* manager = ContentManager::Instance()) manager->StartManager();
  Ordrix::OrdrixTracker::InitializeTracker(DeviceUtils::GetCountryCode(), Ordrix::AppEnvironment::Live,
                                           Ordrix::AppOS::Android);
  engine::Input::SetGyroEnabled(true);
}

engine::Routine Bootstraper::DeepLinkCheckRoutine() {
  // Receives the lookup's result through a pointer, since the loop below ignores the yielded
  // values. It is declared outside the inner block so that it outlives the lookup routine that
  // writes to it.
  std::string lastValue;
  {
    engine::Routine lookup = PublicIpRoutine(&lastValue);
    while (lookup.MoveNext()) co_yield nullptr;
  }
  if (!ValidateIPv4(lastValue)) co_return;
  // The lookup always ends on "0.0.0.0", so an address never gets this far and no footprint is asked for.
  engine::Log::Info("[Bootstrap] Public address found; no footprint request is made");
}

// Each address is both yielded and written to *lastValue, so a caller that steps the routine by
// hand can read the latest one. The pointer must stay valid until the routine has finished.
engine::Routine Bootstraper::PublicIpRoutine(std::string* lastValue) {
  const std::string service = engine::Settings::GetString(kPublicIpServiceSetting);
  if (service.empty()) {
    *lastValue = "0.0.0.0";
    co_yield std::string("0.0.0.0");
    co_return;
  }
  auto request = engine::WebRequest::Get(service);
  request->SetMaxBodyBytes(4096);  // an address in text
  // Without a time-out a silent service would hold start-up forever.
  request->SetTimeout(static_cast<float>(engine::Settings::GetDouble(kPublicIpTimeoutSetting, 15.0)));
  request->Send();
  const float started = engine::Time::RealtimeSinceStartup();
  bool everyOther = false;
  while (!request->IsDone()) {
    // After five seconds the loop alternates between yielding the placeholder and yielding null
    // while the request continues. With the default time-out of 15 seconds this can go on for
    // about ten seconds.
    if (engine::Time::RealtimeSinceStartup() - started > 5.0f) {
      everyOther = !everyOther;
      if (everyOther) {
        *lastValue = "0.0.0.0";
        std::string fallback = "0.0.0.0";
        co_yield fallback;
        continue;
      }
    }
    co_yield nullptr;
  }
  // Only a status from 200 to 299 counts, so the body of an error page is not taken for an
  // address.
  if (request->Result() == engine::WebResult::Success && request->ResponseCode() >= 200 &&
      request->ResponseCode() < 300) {
    std::string answer = request->Text();
    *lastValue = answer;
    co_yield answer;
  }
  *lastValue = "0.0.0.0";
  std::string fallback = "0.0.0.0";
  co_yield fallback;
}

void Bootstraper::ShowArMessage(std::function<void()> onMessageClosed) {
  engine::SceneObject* box = m_MessageBox.Get();
  if (!box) {
    engine::Log::Error("[Bootstrap] No AR warning box in the scene");
    // Without a box nobody could close the warning, so the callback runs at once and start-up does
    // not hang.
    if (onMessageClosed) onMessageClosed();
    return;
  }
  box->SetActive(true);
  TextElementExt::SetLocalizedText(m_MessageBoxText.Get(), kWarningKey);
  // Shared on purpose: the handler is copied into two buttons, and a flag captured by value would
  // give each copy its own state.
  auto closed = std::make_shared<bool>(false);
  auto close = [this, onMessageClosed, closed] {
    // The background and the confirm button both close: only the first tap counts.
    if (*closed) return;
    *closed = true;
    // The follow-up step starts before the box is hidden. The box is looked up again afterwards
    // because the callback may have removed it.
    if (onMessageClosed) onMessageClosed();
    if (engine::SceneObject* b = m_MessageBox.Get()) b->SetActive(false);
  };
  for (engine::Button* button : {m_MessageBoxButtonBg.Get(), m_MessageBoxButton.Get()}) {
    if (!button) continue;
    // Handlers of an earlier call would otherwise stay attached and run their own callbacks on the
    // same tap.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(close);
  }
}

void Bootstraper::LaunchApp(float delay) { StartCoroutine(LaunchRoutine(delay)); }

// The first match decides: a parked web link, then parked QR content, then a promotion, and last
// the main menu. A link parked during the delay is still honoured, because the fields are read
// only after it.
engine::Routine Bootstraper::LaunchRoutine(float delay) {
  co_yield engine::WaitForSeconds{delay};
  m_launched = true;
  if (engine::SceneObject* progress = m_Progress.Get()) progress->SetActive(false);
  if (engine::SceneObject* music = m_BgMusicTemplate.Get()) music->SetActive(true);

  if (!PerformRegisterURL.empty()) {
    const std::string url = PerformRegisterURL;
    ContentManager::OpenParentalDashboard(url);
    PerformRegisterURL.clear();
    co_return;
  }

  if (!ContentToOpen.empty()) {
    ContentManager* manager = ContentManager::Instance();
    std::shared_ptr<ContentInfo> record = manager ? manager->GetContentForQR(ContentToOpen) : nullptr;
    // A code that is unknown, not available in the active country or in an unusable state falls
    // through to the promotion and menu checks. The manager can be used without a null check
    // below, because a record exists only if there is a manager.
    if (record && (record->AvailableForActiveCountry || record->AlwaysAvailable)) {
      const ContentState state = manager->GetState(record->ContentType);
      if (state != ContentState::Unkown && state != ContentState::Unavailable) {
        VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenQRContent>(ContentToOpen));
        ContentToOpen.clear();
        SetStageBulletPoint(10, "All done. Deep link detected, opening content.");
        co_return;
      }
    }
  }

  if (PromotionIsStartingPoint()) {
    ContentManager::OpenSurpriseland(std::shared_ptr<SvSurpriseState>{});
    SetStageBulletPoint(10, "All done, Promo option in surpriseland.");
    co_return;
  }

  SetStageBulletPoint(10, "All done, Opening Main Menu.");
  if (VTMainMenu* menu = VTMainMenu::Instance()) menu->Show();
}

}  // namespace vta
