/*
 * Decides what the play room shows and what the child may do in it. StartUp gets the host's
 * context, loads the child's record and drawings, takes the stored or the shipped catalog, matches
 * it to the room objects, then asks the server for a newer one. That matching, in
 * LoadCatalogContents, fills m_ActiveContents, which NavigateTo and ActiveContent search, so a
 * request to open a content finds nothing before it has run. OnDispatch turns actions into changes
 * of m_State and then tells the room objects whether they accept taps.
 */
#include "playroom/PlayRoomStore.h"

#include <algorithm>
#include <exception>

#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "content/manager/VTContentCatalog.h"
#include "engine/core/Log.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "framework/Toolkit/TaskWithResult.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "playroom/PlayRoomActions.h"
#include "playroom/PlayRoomConstants.h"
#include "services/analytics/TrackedActions.h"
#include "services/ServiceManager.h"
#include "services/SvRequests.h"
#include "services/accounts/Child.h"
#include "services/accounts/User.h"
#include "video/model/VTVideosCatalog.h"

namespace vta {

namespace {

// Null while no ContentManager exists, so callers check the result before using it.
ContentManager* Manager() { return ContentManager::HasInstance() ? ContentManager::Instance() : nullptr; }

// The shipped catalog is read as if it had been fetched for English in the US.
const char* const kFallbackLanguage = "en";
const char* const kFallbackCountry = "us";

// Turns a parse failure into a logged null, so a caller can keep the catalog it already has. The
// text in what opens the log sentence, as in "The server's catalog could not be read: ...".
std::shared_ptr<VTContentCatalog> ParseCatalog(const std::string& json, const Locale& locale, const char* what) {
  try {
    return std::make_shared<VTContentCatalog>(json, locale);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[PlayRoomStore] ") + what + " could not be read: " + e.what());
    return nullptr;
  }
}

}  // namespace

std::string PlayRoomObjectTypeName(PlayRoomObjectType type) {
  switch (type) {
    case PlayRoomObjectType::Planet: return "Planet";
    case PlayRoomObjectType::PhysicsDraw: return "PhysicsDraw";
    case PlayRoomObjectType::MagicDraw: return "MagicDraw";
    case PlayRoomObjectType::FreeDraw: return "FreeDraw";
    case PlayRoomObjectType::CameraDraw: return "CameraDraw";
    case PlayRoomObjectType::AnimatedDraw: return "AnimatedDraw";
    case PlayRoomObjectType::Videos: return "Videos";
    case PlayRoomObjectType::Surpriseland: return "Surpriseland";
    case PlayRoomObjectType::BrandedContent1: return "BrandedContent1";
    case PlayRoomObjectType::BrandedContent2: return "BrandedContent2";
    case PlayRoomObjectType::BrandedContent3: return "BrandedContent3";
    case PlayRoomObjectType::SurpriseCollection: return "SurpriseCollection";
  }
  // Reached by a value that has no case above; it is returned as its number in text, so the
  // analytics label built from it is not empty.
  return std::to_string(static_cast<int>(type));
}

// Joins two sources: content is the module known to the ContentManager, item is the catalog's
// entry for it. The analytics title comes from the English title, so tracked events carry the same
// label whatever language the catalog was fetched in.
void PlayRoomContentInfo::Load(std::shared_ptr<vta::ContentInfo> content, const CatalogContent& item) {
  m_ContentInfo = std::move(content);
  m_DownloadLink = item.Link();
  m_ImageLink = item.ImageURL();
  m_ServerID = item.ID();
  m_AnalyticsTitle = item.EnglishTitle();
}

// ---- start-up -------------------------------------------------------------------------------------------

void PlayRoomStore::Start() { StartCoroutine(StartUp()); }

// One file per child: ChildID 42 gives "PersistentData42". m_AppContextData must be filled in
// before this is called.
std::string PlayRoomStore::PersistentDataFile() const {
  return "PersistentData" + std::to_string(m_AppContextData.ChildID);
}

PlayRoomContentInfoPtr PlayRoomStore::ActiveContent(PlayRoomObjectType type) const {
  for (const auto& [objectType, record] : m_ActiveContents)
    if (objectType == type) return record;
  // Null has two meanings: the type is not listed, or it is listed without a record, as Videos can
  // be.
  return nullptr;
}

// Leaves GetAppContext set in either case: the StandAloneHost hook gets the first try, and the
// context built below steps in when there is no hook or the hook did not set it.
void PlayRoomStore::InstallStandAloneHost() {
  if (StandAloneHost) {
    StandAloneHost(StandAloneSaveFolder);
    if (VTExternal::VTExternalInterface::Instance().GetAppContext) return;
    engine::Log::Error("[PlayRoomStore] The stand-alone host left GetAppContext unset");
  }
  // No tools linked: a context of our own, for the current child, saving under the room's folder.
  const std::string savePath =
      engine::Application::PersistentDataPath() + "/ContentManager/" + StandAloneSaveFolder + "/";
  engine::Files::CreateDirectories(savePath);
  // The child is looked up at each call, so a later call sees a changed child, while the save path
  // is captured by value because the lambda outlives this function.
  VTExternal::VTExternalInterface::Instance().GetAppContext = [savePath] {
    VTExternal::VTAppContextData context;
    context.LanguageCode = kFallbackLanguage;
    context.CountryCode = kFallbackCountry;
    std::shared_ptr<Child> child = Child::Current();
    context.ChildID = child ? child->ChildID() : Child::GuestChildID;
    context.ContentSavePath = savePath;
    return context;
  };
}

engine::Routine PlayRoomStore::StartUp() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.GetAppContext) InstallStandAloneHost();

  try {
    m_AppContextData = host.GetAppContext();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[PlayRoomStore] No app context: ") + e.what());
    // Without a context the room still opens, as the guest child and with the ContentManager's own
    // play-room folder for saving.
    m_AppContextData = VTExternal::VTAppContextData{};
    m_AppContextData.ChildID = Child::GuestChildID;
    m_AppContextData.ContentSavePath = ContentManager::GetPersistentDir(ContentType::PlayRoom);
    engine::Files::CreateDirectories(m_AppContextData.ContentSavePath);
  }
  // Must follow the context, which supplies both the child's file name and the folder.
  m_PersistentData = PlayRoomPersistentData::Load(m_AppContextData, PersistentDataFile());

  ++s_SessionCount;
  m_State = PlayRoomState::None;
  LoadDrawings();
  co_yield nullptr;

  // Only the videos catalog has to be rebuilt for a stored catalog; the other branch gets that
  // done inside SetCatalog.
  if (m_PersistentData.ContentCatalog()) {
    BuildVideosCatalog();
  } else {
    std::shared_ptr<VTContentCatalog> fallback =
        ParseCatalog(m_FallbackCatalog, Locale(kFallbackLanguage, kFallbackCountry), "The shipped catalog");
    if (fallback) SetCatalog(fallback, m_FallbackCatalog, kFallbackCountry);
  }

  // The catalog at hand is matched before the server is asked, so the room's objects are set up
  // even if the fetch is slow or fails. FetchCatalog repeats the matching if it brings a newer
  // catalog.
  engine::TaskHandle matching = StartCoroutine(LoadCatalogContents());
  co_yield matching;
  engine::TaskHandle fetch = StartCoroutine(FetchCatalog());
  co_yield fetch;

  // Handled after the fetch, so the payload is looked up in the newest list of contents. It is
  // cleared only when a room object was found for it.
  if (auto payload = VTExternal::HostObjectAs<ContentInfo>(m_AppContextData.Payload)) {
    if (NavigateTo(payload->ContentID)) {
      m_AppContextData.Payload.reset();
      // The context is a copy; the module's record keeps the payload the room was opened with.
      if (ContentManager* manager = Manager())
        if (manager->PlayRoomContentInfo) manager->PlayRoomContentInfo->Payload.reset();
    }
  }
  m_started = true;
}

// Finds the first listed entry whose module has this ID and asks for a move to its object. Returns
// false and leaves the state alone if there is none. DeepLink lasts until another action changes
// the state, normally PlayRoomNavigationChanged.
bool PlayRoomStore::NavigateTo(int contentID) {
  for (const auto& [objectType, record] : m_ActiveContents) {
    if (record && record->ContentInfo() && record->ContentInfo()->ContentID == contentID) {
      m_State = PlayRoomState::DeepLink;
      EmitChanges(std::make_shared<PlayRoomNavigateAndOpen>(objectType));
      return true;
    }
  }
  return false;
}

void PlayRoomStore::LoadDrawings() {
  // Emptied first, so that with no child, no saved text or unreadable text the lists stay empty
  // and do not keep earlier drawings.
  m_FreeDrawings = DrawingPathList{};
  m_PhotoDrawings = DrawingPathList{};
  std::shared_ptr<Child> child = Child::Current();
  if (!child) return;
  auto read = [&](ContentType type, DrawingPathList& list) {
    const std::string text = child->GetContentData(type, false);
    if (text.empty()) return;
    try {
      list = engine::JsonUtility::FromJson<DrawingPathList>(text);
    } catch (const std::exception& e) {
      engine::Log::Error("[PlayRoomStore] The saved drawings of " + std::string(ContentTypeName(type)) +
                         " could not be read: " + e.what());
    }
  };
  read(ContentType::DrawingsFree, m_FreeDrawings);
  read(ContentType::DrawingsPhoto, m_PhotoDrawings);
}

// A failed save is logged and goes no further: the record in memory stays in use and the caller
// carries on.
void PlayRoomStore::SaveRecord() {
  try {
    m_PersistentData.Save();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[PlayRoomStore] The play-room record could not be saved: ") + e.what());
  }
}

void PlayRoomStore::SetCatalog(std::shared_ptr<VTContentCatalog> catalog, const std::string& json,
                               const std::string& countryID) {
  // The record takes the catalog first because BuildVideosCatalog reads it back from there. The
  // country is kept with it so that FetchCatalog can tell when the catalog belongs to another one.
  m_PersistentData.SetCatalog(std::move(catalog), json, countryID);
  SaveRecord();
  BuildVideosCatalog();
}

void PlayRoomStore::BuildVideosCatalog() {
  std::shared_ptr<VTContentCatalog> catalog = m_PersistentData.ContentCatalog();
  // Without a catalog an empty one is made, so m_VideosCatalog is not null after this call.
  m_VideosCatalog = catalog ? std::make_shared<VTVideosCatalog>(*catalog) : std::make_shared<VTVideosCatalog>();
}

// ---- catalog --------------------------------------------------------------------------------------------

engine::Routine PlayRoomStore::LoadCatalogContents() {
  m_ActiveContents.clear();
  // Keyed by type: a Videos entry without its television record still counts as present.
  auto has = [this](PlayRoomObjectType type) {
    return std::any_of(m_ActiveContents.begin(), m_ActiveContents.end(),
                       [type](const auto& entry) { return entry.first == type; });
  };

  if (std::shared_ptr<VTContentCatalog> catalog = m_PersistentData.ContentCatalog()) {
    ContentManager* manager = Manager();
    for (const CatalogItemPtr& item : catalog->CatalogItems) {
      if (auto container = std::dynamic_pointer_cast<CatalogContainer>(item)) {
        if (container->IsThematicChannel) continue;
        m_VideosContainer = container;
        // Several containers still give one Videos entry, while m_VideosContainer ends up as the
        // last container that is not a thematic channel.
        if (!has(PlayRoomObjectType::Videos))
          m_ActiveContents.emplace_back(PlayRoomObjectType::Videos, m_ContentDB.GetContentByID(VideoID));
      } else if (auto content = std::dynamic_pointer_cast<CatalogContent>(item)) {
        // Two IDs are in play: PlayRoomID finds the room's record, ContentID finds the module. An
        // item that lacks either is left out.
        PlayRoomContentInfoPtr record = m_ContentDB.GetContentByID(content->PlayRoomID());
        if (!record) continue;
        std::shared_ptr<ContentInfo> module = manager ? manager->GetContentInfoByID(content->ContentID) : nullptr;
        if (!module) continue;
        record->Load(module, *content);
        // The first item of a type takes the place in the list. A second item of that type still
        // has its record loaded but is not listed.
        if (!has(record->ObjectType())) m_ActiveContents.emplace_back(record->ObjectType(), record);
      }
    }
  }

  for (const engine::Ref<PlayRoomObject>& ref : m_NavigationObjects) {
    PlayRoomObject* object = ref.Get();
    if (!object) continue;
    // Shown whatever the catalog holds, and passed over for the branded image below.
    if (object->AlwaysShow) {
      object->IsActive = true;
      object->Object().SetActive(true);
      continue;
    }
    object->IsActive = has(object->ObjectType);
    object->Object().SetActive(object->IsActive);
    if (!object->IsActive) continue;
    // The first branded record of the object's type supplies the image, so an object starts at
    // most one download per matching.
    for (const PlayRoomContentInfoPtr& branded : m_BrandedContentInfos) {
      if (branded && branded->ObjectType() == object->ObjectType) {
        object->DownloadImage(branded->ImageLink());
        break;
      }
    }
  }

  // Sent even when there was no catalog to match, so listeners hear that the matching has ended.
  EmitChanges(std::make_shared<PlayRoomCatalogLoaded>());
  co_return;
}

engine::Routine PlayRoomStore::FetchCatalog() {
  std::shared_ptr<User> user = User::Current();
  if (!user || !ServiceManager::HasInstance()) {
    m_FetchCatalogTask = engine::TaskHandle();
    co_return;
  }
  std::shared_ptr<VTContentCatalog> stored = m_PersistentData.ContentCatalog();
  // Zero asks for a catalog regardless of age, used when none is stored or the stored one is for
  // another country. Otherwise the stored time is the bar to beat: with 500 stored, an answer
  // stamped 500 is dropped below and 501 replaces the catalog.
  const int64_t timestamp = (!stored || m_PersistentData.CountryID() != user->CountryID()) ? 0 : stored->TimeStamp;

  ServiceRequestPtr request = std::make_shared<SvGetCatalog>(*user, timestamp);
  auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, ServiceManager::Instance()->GetService(request));
  engine::TaskHandle wait = task->Handle;
  co_yield wait;

  // An exception in the request counts as no answer, which leaves the stored catalog in place.
  ServiceRequestPtr answered = task->e ? nullptr : task->returnVal;
  if (answered && answered->ResponseCode() == 200) {
    const std::string body = answered->Body();
    const Locale locale = user->GetLocale() ? *user->GetLocale() : Locale();
    std::shared_ptr<VTContentCatalog> catalog = ParseCatalog(body, locale, "The server's catalog");
    // An empty catalog is refused too, since accepting it would clear the room's contents.
    if (catalog && !catalog->CatalogItems.empty() && catalog->TimeStamp > timestamp) {
      SetCatalog(catalog, body, user->CountryID());
      engine::TaskHandle matching = StartCoroutine(LoadCatalogContents());
      co_yield matching;
    }
  }
  m_FetchCatalogTask = engine::TaskHandle();
}

// ---- opening from outside -------------------------------------------------------------------------------

void PlayRoomStore::OpenContent(const ContentInfo& content) {
  // Content must be available in the active country or marked as always available, and the manager
  // must know a usable state for its type. Failing that, the request is dropped silently.
  if (!content.AvailableForActiveCountry && !content.AlwaysAvailable) return;
  ContentManager* manager = Manager();
  if (!manager) return;
  const ContentState state = manager->GetState(content.ContentType);
  if (state == ContentState::Unkown || state == ContentState::Unavailable) return;
  NavigateTo(content.ContentID);
}

// ---- dispatch -------------------------------------------------------------------------------------------

void PlayRoomStore::ChangeState(PlayRoomState state) {
  m_State = state;
  EmitChanges(std::make_shared<PlayRoomStateChanged>());
}

// Handles one action in the first branch that fits. ChangeState announces the new state with an
// event; the branches guard it so that a repeated action does not announce the same state twice.
void PlayRoomStore::OnDispatch(Flux::ActionPtr action) {
  if (Flux::Is<VTUserCountryChanged>(action) || Flux::Is<VTInternetAvailabilityChanged>(action)) {
    // Stops the fetch held here, so its answer cannot arrive alongside that of the new one.
    if (m_FetchCatalogTask.Valid()) StopCoroutine(m_FetchCatalogTask);
    m_FetchCatalogTask = engine::TaskHandle();
    // Held before the first step runs, so a fetch that ends at once clears its own handle.
    engine::TaskHandle handle = StartCoroutine(FetchCatalog());
    // A fetch that has already ended, for example because there is no user, is not kept.
    if (handle.IsRunning()) m_FetchCatalogTask = handle;
  } else if (auto selected = Flux::As<PlayRoomObjectSelected>(action)) {
    m_PersistentData.SetNavigationIndex(selected->NavigationIndex);
    SaveRecord();
    PlayRoomContentInfoPtr record = ActiveContent(selected->ObjectType);
    // With no record the type's name is the label, so Videos without its record is tracked as
    // "Videos".
    const std::string label = record ? record->AnalyticsTitle() : PlayRoomObjectTypeName(selected->ObjectType);
    auto& host = VTExternal::VTExternalInterface::Instance();
    if (host.TrackAnalyticsEvent)
      host.TrackAnalyticsEvent(PlayRoomConstants::ContentCategory, PlayRoomConstants::Action_ClickedItem, label,
                               std::nullopt);
    EmitChanges(std::dynamic_pointer_cast<Flux::IFluxEvent>(selected));
  } else if (auto download = Flux::As<VTDownloadChange>(action)) {
    // Start takes over from any other state. Any other download state ends Download only, so a
    // late one cannot release the room from, say, MainMenu.
    if (download->State == VTDownloadChange::DownloadState::Start) {
      if (m_State != PlayRoomState::Download) ChangeState(PlayRoomState::Download);
    } else if (m_State == PlayRoomState::Download) {
      ChangeState(PlayRoomState::None);
    }
  } else if (auto navigation = Flux::As<PlayRoomNavigationChanged>(action)) {
    // Set directly, without PlayRoomStateChanged, and whatever the state was: a deep link goes
    // from DeepLink to Navigation and then to None.
    m_State = navigation->Started ? PlayRoomState::Navigation : PlayRoomState::None;
  } else if (Flux::Is<PlayRoomShowAppRater>(action)) {
    // The prompt is dropped, not queued, unless the room is free. The same holds for the
    // reason-to-register prompt.
    if (m_State == PlayRoomState::None) ChangeState(PlayRoomState::AppRater);
  } else if (Flux::Is<PlayRoomShowReasonToRegister>(action)) {
    if (m_State == PlayRoomState::None) ChangeState(PlayRoomState::ReasonToRegister);
  } else if (Flux::Is<VTAppRaterAccepted>(action) || Flux::Is<VTAppRaterRejected>(action) ||
             Flux::Is<VTAppRaterLater>(action)) {
    if (m_State == PlayRoomState::AppRater) ChangeState(PlayRoomState::None);
  } else if (Flux::Is<VTCancelRTR>(action) || Flux::Is<VTRTRAccept>(action) || Flux::Is<VTRTRFail>(action)) {
    if (m_State == PlayRoomState::ReasonToRegister) ChangeState(PlayRoomState::None);
  } else if (Flux::Is<PlayRoomOpenMap>(action)) {
    if (m_State != PlayRoomState::MainMenu) ChangeState(PlayRoomState::MainMenu);
  } else if (Flux::Is<VTMainMenuClosed>(action) || Flux::Is<VTMainMenuPlayRoomClicked>(action)) {
    if (m_State == PlayRoomState::MainMenu) ChangeState(PlayRoomState::None);
  } else if (auto qr = Flux::As<VTOpenQRContent>(action)) {
    ContentManager* manager = Manager();
    if (std::shared_ptr<ContentInfo> content = manager ? manager->GetContentForQR(qr->QRCode) : nullptr)
      OpenContent(*content);
  } else if (auto open = Flux::As<PlayRoomOpenContent>(action)) {
    ContentManager* manager = Manager();
    if (std::shared_ptr<ContentInfo> content = manager ? manager->GetContentInfoByID(open->ContentID) : nullptr) {
      // The menu state is left first because OpenContent may decline and change nothing, which
      // would keep the room in MainMenu.
      if (m_State == PlayRoomState::MainMenu) ChangeState(PlayRoomState::None);
      OpenContent(*content);
    }
  }

  // Done after each action, whichever branch ran, because some branches set m_State without
  // calling ChangeState.
  const bool interactable = m_State == PlayRoomState::None;
  for (const engine::Ref<PlayRoomObject>& ref : m_NavigationObjects)
    if (PlayRoomObject* object = ref.Get()) object->SetInteractable(interactable);
}

}  // namespace vta
