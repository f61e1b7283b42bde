/*
 * Reacts to the room store's events by opening activities, moving the camera and offering prompts.
 * A selected object goes to OpenContent, which opens a drawing mode, a module or the video
 * service, or passes a shelf on to OpenRemoteContent, where the download panel may come first. The
 * first catalog load also starts ShowExtraPanels, which chooses between the two prompts and waits
 * for an idle room before showing one. The once-per-run flags are static, so they outlast a single
 * renderer.
 */
#include "playroom/screens/PlayRoomMainRenderer.h"

#include <chrono>

#include "services/parental/AppRaterRenderer.h"
#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/ScreenlockHelper.h"
#include "content/manager/AppServiceManager.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "appbase/model/StoryPlayerParams.h"
#include "engine/util/DateTime.h"
#include "engine/math/Random.h"
#include "engine/audio/AudioSource.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "playroom/PlayRoomActions.h"
#include "playroom/PlayRoomStore.h"
#include "playroom/navigation/PlayRoomCameraNavigation.h"
#include "playroom/screens/DownloadRenderer.h"
#include "services/accounts/User.h"
#include "services/parental/ParentGate.h"
#include "services/parental/ReasonRegisterRenderer.h"
#include "services/userstore/UserStore.h"
#include "video/model/VideoServiceContext.h"

namespace vta {

namespace {

void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }

// A module this build does not hold is not opened: the child is told so.
bool Present(bool present, const std::string& what) {
  if (!present) ContentManager::TellModuleNotAvailable(what, "PlayRoom");
  return present;
}

bool Present(ContentType type) { return Present(ContentManager::ModuleIsPresent(type), ContentTypeName(type)); }

void OpenDrawing(VTExternal::DrawingCategory category, ContentType type) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  // The host's hook is tested first, so without it nothing happens and the child gets no message;
  // the message is for a missing module.
  if (host.OpenDrawingMode && Present(type)) host.OpenDrawingMode(category, "");
}

void OpenByType(ContentType type) {
  if (Present(type)) ContentManager::OpenContent(type, "", "", "", {});
}

}  // namespace

void PlayRoomMainRenderer::Refresh(Flux::EventPtr refreshEvent) {
  PlayRoomStore* store = PlayRoomStore::Instance();
  if (Flux::Is<PlayRoomCatalogLoaded>(refreshEvent)) {
    if (_CameraNavigation) _CameraNavigation->LoadWaypoints(store->NavigationObjects());
    if (_FirstPlayRoomVisit) {
      // Cleared before the coroutine starts, so a later catalog load, even one seen by another
      // renderer, does not start a second round of prompts.
      _FirstPlayRoomVisit = false;
      StartCoroutine(ShowExtraPanels());
    }
  } else if (auto selected = std::dynamic_pointer_cast<PlayRoomObjectSelected>(refreshEvent)) {
    OpenContent(selected->ObjectType);
  } else if (auto open = std::dynamic_pointer_cast<PlayRoomNavigateAndOpen>(refreshEvent)) {
    // Without a camera the index is -1 and the selection is still dispatched. OpenContent is not
    // called here: opening belongs to the PlayRoomObjectSelected branch, so calling it here as
    // well could open the activity twice.
    int index = _CameraNavigation ? _CameraNavigation->GetNavigationIndexByArea(open->ObjectType) : -1;
    if (_CameraNavigation) _CameraNavigation->SetWaypoint(index);
    Dispatch(std::make_shared<PlayRoomObjectSelected>(open->ObjectType, index));
  }
  // Checked after the handlers above, which may have opened other content, so the store is not
  // read once it is gone.
  if (PlayRoomStore::InstanceExists() && store->State() != _PreviousState) {
    // Stored before the dispatch, so a refresh caused by the tracking action finds no change and
    // does not track the same state again.
    _PreviousState = store->State();
    Dispatch(std::make_shared<PlayRoomTrackState>(_PreviousState));
  }
}

void PlayRoomMainRenderer::OpenContent(PlayRoomObjectType type) {
  using Category = VTExternal::DrawingCategory;
  PlayRoomStore* store = PlayRoomStore::Instance();
  switch (type) {
    case PlayRoomObjectType::Planet: OpenByType(ContentType::Planet); break;
    case PlayRoomObjectType::PhysicsDraw: OpenDrawing(Category::Physics, ContentType::DrawingsPhysics); break;
    case PlayRoomObjectType::MagicDraw: OpenDrawing(Category::Magic, ContentType::DrawingsMagic); break;
    case PlayRoomObjectType::FreeDraw: OpenDrawing(Category::Free, ContentType::DrawingsFree); break;
    case PlayRoomObjectType::CameraDraw: OpenDrawing(Category::Photography, ContentType::DrawingsPhoto); break;
    case PlayRoomObjectType::AnimatedDraw: OpenDrawing(Category::Animated, ContentType::DrawingsAnimated); break;
    case PlayRoomObjectType::Videos:
      if (Present(AppServiceManager::ServiceIsPresent(AppServiceType::VideoService), "The video channel"))
        OpenVideoService(store->VideosCatalog(), store->VideosContainer(),
                                            [] { Dispatch(std::make_shared<VTOpenPlayRoom>()); });
      break;
    case PlayRoomObjectType::Surpriseland:
      if (Present(ContentType::Surpriseland)) ContentManager::OpenSurpriseland(std::shared_ptr<SvSurpriseState>());
      break;
    case PlayRoomObjectType::BrandedContent1:
    case PlayRoomObjectType::BrandedContent2:
    case PlayRoomObjectType::BrandedContent3:
      if (PlayRoomContentInfoPtr record = store->ActiveContent(type)) OpenRemoteContent(*record);
      break;
    default: break;  // the surprise collection opens nothing
  }
  // Reached from every case of the switch, so the sound also plays when nothing was opened.
  if (_AudioSource && _OpenClip) _AudioSource->PlayOneShot(_OpenClip);
}

void PlayRoomMainRenderer::OpenRemoteContent(const PlayRoomContentInfo& record) {
  const std::shared_ptr<ContentInfo>& content = record.ContentInfo();
  if (!content) return;
  // A story is opened from its link and never reaches the download states below, so this branch
  // must stay ahead of GetState.
  if (content->ContentType == ContentType::StoryPlayer) {
    auto params = std::make_shared<StoryPlayerParams>();
    params->StoryURL = record.DownloadLink();
    params->StoryID = std::to_string(record.ServerID());
    params->EnglishTitle = record.AnalyticsTitle();
    params->SceneIndex = 0;
    if (Present(ContentType::StoryPlayer)) ContentManager::OpenStoryPlayer(params);
    return;
  }
  ContentManager* manager = ContentManager::Instance();
  if (!manager) return;
  const ContentType type = content->ContentType;
  switch (manager->GetState(type)) {
    // An outdated copy is treated like a missing one and fetched before opening. The callback
    // captures the type by value because the record is a reference that may not last until the
    // download ends.
    case ContentState::OutdatedAssetVersion:
    case ContentState::LocalContentMissing:
      if (_DownloadRenderer)
        _DownloadRenderer->Show(*content, [type] { OpenByType(type); }, [] {
          if (MessageBox* box = MessageBox::Instance()) box->ShowMessage("ERROR_MESSAGE_NETWORK_NOT_AVAILABLE", {}, {}, 1.3f);
        });
      break;
    case ContentState::Ready: OpenByType(type); break;
    // In other states a tap on the shelf opens nothing and shows no message.
    default: break;
  }
}

engine::Routine PlayRoomMainRenderer::ShowExtraPanels() {
  co_yield engine::WaitForSeconds{2.0f};
  if (CanOpenAppRater()) {
    SetRandomSeed();
    // CanOpenRTR comes before the draw and uses up its flag when it answers true. If the draw is
    // then above 0.6 the rater is shown, and the register prompt is not offered again in this run.
    if (CanOpenRTR() && engine::Random::Value() <= 0.6f) co_yield OpenReasonToRegister();
    else co_yield OpenAppRater();
  } else if (CanOpenRTR()) {
    co_yield OpenReasonToRegister();
  }
}

bool PlayRoomMainRenderer::RaterIsDue(int sessions, bool answeredBefore, const std::string& countryCode) {
  std::string country = countryCode;
  for (char& c : country) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // With MinRateSessions at 2 the rater is due from the third session on. The code is lowered
  // first so "US" and "us" both rule it out; an empty country, as when no user is known, does not.
  return !answeredBefore && sessions > MinRateSessions && country != "us";
}

bool PlayRoomMainRenderer::ReasonToRegisterIsDue(int sessions, bool guest) {
  // Guests are asked at session 4 and then at 10, 20, 30 and so on. The sessions > 0 test matters
  // because 0 % 10 is also 0.
  return guest && (sessions == MinRtrSessions || (sessions > 0 && sessions % 10 == 0));
}

bool PlayRoomMainRenderer::CanOpenAppRater() {
  if (!_RaterFirstTime) return false;
  UserStore* users = UserStore::Instance();
  std::shared_ptr<User> user = User::Current();
  const std::string country = user && user->GetLocale() ? user->GetLocale()->CountryCode() : std::string();
  // A prompt that is not due returns before the flag is cleared, so it can still be offered later
  // in the run.
  if (!users || !RaterIsDue(users->NumberOfSessions(), users->AppRaterAcceptedOrDismissed(), country)) return false;
  _RaterFirstTime = false;
  return true;
}

bool PlayRoomMainRenderer::CanOpenRTR() {
  if (!_RtrFirstTime) return false;
  UserStore* users = UserStore::Instance();
  std::shared_ptr<User> user = User::Current();
  if (!users || !user || !ReasonToRegisterIsDue(users->NumberOfSessions(), user->IsGuest())) return false;
  _RtrFirstTime = false;
  return true;
}

engine::Routine PlayRoomMainRenderer::WaitUntilIdle() {
  auto busy = [] {
    return !PlayRoomStore::InstanceExists() || PlayRoomStore::Instance()->State() != PlayRoomState::None ||
           ParentGate::Active() || ScreenlockHelper::Active();
  };
  while (busy()) co_yield engine::WaitForSeconds{0.1f};
  // A pause after the room becomes idle; the state is not checked again when it ends.
  co_yield engine::WaitForSeconds{1.5f};
}

engine::Routine PlayRoomMainRenderer::OpenAppRater() {
  co_yield WaitUntilIdle();
  Dispatch(std::make_shared<PlayRoomShowAppRater>());
  if (AppRaterRenderer* rater = AppRaterRenderer::Instance()) rater->Show();
}

engine::Routine PlayRoomMainRenderer::OpenReasonToRegister() {
  co_yield WaitUntilIdle();
  Dispatch(std::make_shared<PlayRoomShowReasonToRegister>());
  if (ReasonRegisterRenderer* prompt = ReasonRegisterRenderer::Instance()) prompt->Show(5);
}

void PlayRoomMainRenderer::SetRandomSeed() {
  // A seed fixed by setting must survive, or runs meant to repeat would differ.
  if (engine::Random::SeededBySetting()) return;
  using namespace std::chrono;
  engine::DateTime now = engine::DateTimes::Now();
  auto days = floor<std::chrono::days>(now);
  year_month_day ymd{sys_days(days)};
  auto inDay = now - days;
  int64_t totalMs = duration_cast<milliseconds>(inDay).count();
  int fields[] = {static_cast<int>(totalMs / 3600000), static_cast<int>(totalMs / 60000 % 60),
                  static_cast<int>(totalMs / 1000 % 60), static_cast<int>(static_cast<unsigned>(ymd.day()))};
  // Odd fields are added and even ones multiplied, in array order. For 2024, 13:07:30 on day 5 at
  // 250 ms: 2024 + 13 = 2037, + 7 = 2044, * 30 = 61320, + 5 = 61325, and the milliseconds make
  // 61575. Large even fields can push the product past 32 bits, so it is kept in 64 and the cast
  // at the end drops the high part.
  int64_t seed = static_cast<int>(ymd.year());
  for (int value : fields) {
    if (value % 2 == 1) seed += value;
    else seed *= value;
  }
  seed += totalMs % 1000;
  engine::Random::InitState(static_cast<uint32_t>(seed));
}

}  // namespace vta
