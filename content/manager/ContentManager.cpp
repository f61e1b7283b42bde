/*
 * Keeps a record for each content module, works out whether it can open, is outdated or must be
 * downloaded, and carries the modules' requests to the rest of the app. StartManager builds the
 * records from the shipped descriptors and the saved data, removes old files, starts the
 * version-table fetch and fills in the host interface, so it has to run before records are looked
 * up. The fetched or saved table then feeds GetState and UpdateContent, which downloads bundles
 * and moves the record to the new version. Opening ends in a dispatched action, and the operations
 * a module calls find their record through WhatIsOpen.
 */
#include "content/manager/ContentManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>

#include "appbase/model/OpenNow.h"
#include "appbase/DeviceUtils.h"
#include "appbase/PlatformUtility.h"
#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "appbase/model/AppServiceInfo.h"
#include "content/manager/AppServiceManager.h"
#include "content/manager/BundleAsset.h"
#include "appbase/model/ContentInfo.h"
#include "appbase/model/ContentPersistedData.h"
#include "appbase/model/RemoteContent.h"
#include "content/cache/CacheManager.h"
#include "appbase/model/StoryPlayerParams.h"
#include "appbase/model/SvSurpriseState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/util/TextCase.h"
#include "engine/core/Time.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/device/system/Application.h"
#include "engine/device/screen/Screen.h"
#include "engine/device/system/SystemInfo.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/media/images/Texture2D.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/AnalyticsTrackEvent.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDeprecatedCodeException.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/TaskWithResult.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/ServiceManager.h"
#include "services/SvRequests.h"
#include "services/accounts/Child.h"
#include "services/accounts/LocalClock.h"
#include "services/accounts/User.h"

namespace vta {

namespace {

// HasInstance is asked first, so the static entry points get null when there is no manager and can
// decide for themselves whether to throw, return or do nothing.
ContentManager* Manager() { return ContentManager::HasInstance() ? ContentManager::Instance() : nullptr; }

// Asks afresh at each call. A coroutine that must keep working for the same module has to hold the
// record it got at its start, as LoadResourceAsyncRoutine does.
std::shared_ptr<ContentInfo> ActiveRecord() { return WhatIsOpen().Content; }

// Case-insensitive under the invariant culture.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a == b || engine::TextCase::ToUpper(a) == engine::TextCase::ToUpper(b);
}

// Whether opening a module asks the device for `permission` first. A device with no camera has nothing to
// allow: the module opens and shows that there is no camera (photo paint's no-camera screen), where a
// refused request would tell the child the camera is not allowed.
bool AsksFirst(VTExternal::RequestPermissionType permission) {
  return permission != VTExternal::RequestPermissionType::Camera || !engine::DeviceCamera::Devices().empty();
}

// A record without a resources name falls back on its bundle name: "safari" gives
// "safari_resources". UpdateContent writes under this name and LoadResource reads under it, so the
// two must keep using the same rule.
std::string ResourcesFileOrFallback(const ContentInfo& record) {
  return record.ResourcesBundleName.empty() ? record.BundleName + "_resources" : record.ResourcesBundleName;
}

}  // namespace

// The name ends up in the error text that OpenFixed throws. The return after the switch answers
// for a value outside the listed cases.
const char* ContentStateName(ContentState state) {
  switch (state) {
    case ContentState::Unkown: return "Unkown";
    case ContentState::Ready: return "Ready";
    case ContentState::OutdatedAssetVersion: return "OutdatedAssetVersion";
    case ContentState::LocalContentMissing: return "LocalContentMissing";
    case ContentState::Unavailable: return "Unavailable";
  }
  return "Unkown";
}

// These strings are folder names as well as log text: GetPersistentDir builds paths from them, and
// ClearOldContent keeps the data folders whose path contains one. Changing a string gives the
// module a new, empty folder and can make the clean-up delete the old one with its saved data.
const char* ContentTypeName(ContentType contentType) {
  switch (contentType) {
    case ContentType::PlayRoom: return "PlayRoom";
    case ContentType::Surpriseland: return "Surpriseland";
    case ContentType::UserDashboard: return "UserDashboard";
    case ContentType::AvatarGallery: return "AvatarGallery";
    case ContentType::Planet: return "Planet";
    case ContentType::StoryPlayer: return "StoryPlayer";
    case ContentType::DrawingsMagic: return "DrawingsMagic";
    case ContentType::DrawingsFree: return "DrawingsFree";
    case ContentType::DrawingsPhoto: return "DrawingsPhoto";
    case ContentType::DrawingsPhysics: return "DrawingsPhysics";
    case ContentType::DrawingsAnimated: return "DrawingsAnimated";
    case ContentType::PellowMiniSafari: return "PellowMiniSafari";
    case ContentType::Gnombles: return "Gnombles";
  }
  return "Unknown";
}

// ---- descriptors ----------------------------------------------------------------------------------

ContentDescriptors ContentDescriptors::FromJson(const std::string& text) {
  // All three parts come from one JSON text: the play room from its own member, the module list
  // and the country list from the root object itself. A root that is not an object throws, which
  // LoadShipped turns into a logged nullopt.
  std::optional<engine::JsonNode> node = engine::JsonNode::TryParse(text);
  if (!node || !node->IsObject()) throw std::runtime_error("the content descriptors are not a JSON object");
  ContentDescriptors descriptors;
  engine::json::Read((*node)["_PlayRoomInfo"], descriptors.PlayRoomInfo);
  engine::json::Read(*node, descriptors.ContentDB);
  engine::json::Read(*node, descriptors.CountryList);
  return descriptors;
}

// Missing text and unreadable JSON both end in a log line and nullopt, so the caller has one
// result to test and no exception to handle.
std::optional<ContentDescriptors> ContentDescriptors::LoadShipped() {
  std::optional<std::string> text = engine::Resources::LoadText(StaticContentDatabase::ResourcePath);
  if (!text) {
    engine::Log::Error(std::string("[ContentManager] The content descriptors ") + StaticContentDatabase::ResourcePath +
                       " are missing from the shipped data");
    return std::nullopt;
  }
  try {
    return FromJson(*text);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[ContentManager] The content descriptors could not be read: ") + e.what());
    return std::nullopt;
  }
}

// ---- country table --------------------------------------------------------------------------------

std::string ContentCountries::GetCountryCode(const std::string& code) const {
  // Ids are tried over the whole table before codes, so a value that is one row's Id and another
  // row's Iso resolves by Id. With a row of Id "17" and Iso "gr", both "17" and "GR" give "gr".
  for (const auto& row : Countries)
    if (row.Id == code) return row.Iso;
  // Only the input is lowered, so this pass finds a row just when the table holds its Iso in lower
  // case.
  const std::string lower = engine::TextCase::ToLower(code);
  for (const auto& row : Countries)
    if (row.Iso == lower) return row.Iso;
  return {};
}

std::string ContentCountries::GetCountryCodeById(const std::string& id) const {
  for (const auto& row : Countries)
    if (row.Id == id) return row.Iso;
  return {};
}

// Compares exactly, unlike GetCountryCode: "GR" does not find a row that holds "gr". The first
// matching row wins, and no match gives an empty string.
std::string ContentCountries::GetCountryIdByCode(const std::string& iso) const {
  for (const auto& row : Countries)
    if (row.Iso == iso) return row.Id;
  return {};
}

// ---- version table --------------------------------------------------------------------------------

const std::map<int, RemoteContentVersionItem>& RemoteContentInfo::VersionTable() const {
  // Built at the first call and reused afterwards, so m_VersionList has to be complete before
  // anyone asks for the table; items added later would not show up in it.
  if (!m_versionTable) {
    auto table = std::make_shared<std::map<int, RemoteContentVersionItem>>();
    // One item is kept for each code version, the one with the highest asset version. Items with
    // code 3 and assets 5, 7 and 6 leave the item with asset 7. On equal asset versions the
    // earlier item stays.
    for (const auto& item : m_VersionList) {
      auto it = table->find(item.CodeVersion());
      if (it == table->end())
        table->emplace(item.CodeVersion(), item);
      else if (item.AssetVersion() > it->second.AssetVersion())
        it->second = item;
    }
    m_versionTable = std::move(table);
  }
  return *m_versionTable;
}

const std::map<int, RemoteContentInfo>& RemoteContent::RemoteContentList() const {
  if (!m_contentTable) {
    auto table = std::make_shared<std::map<int, RemoteContentInfo>>();
    // emplace keeps the first entry when a ContentID occurs twice; a later one is ignored, even if
    // its versions are newer.
    for (const auto& entry : m_ContentList) table->emplace(entry.ContentID(), entry);
    m_contentTable = std::move(table);
  }
  return *m_contentTable;
}

RemoteContent RemoteContent::CreateDebug() {
  RemoteContent table;
  table.m_FocusedContent = 5000;
  RemoteContentInfo entry;
  entry.m_ContentID = 5000;
  entry.m_VersionList.emplace_back(1, 2, "http://debug.invalid/content/5000", "http://debug.invalid/content/5000_resources");
  table.m_ContentList.push_back(std::move(entry));
  return table;
}

// ---- the manager ----------------------------------------------------------------------------------

ContentManager::ContentManager()
    : CreateDownload([](const std::string& url) { return engine::WebRequest::Get(url); }) {}

ContentManager::~ContentManager() = default;

// The builder adds the manager and then fills its descriptor fields, which StartManager reads, so
// they must be in place before it runs. If the descriptors cannot be loaded the manager is still
// created and its fields are left as they were; LoadShipped has logged the cause.
void ContentManager::RegisterTemplate(engine::TemplateRegistry& templates) {
  templates.Register(std::string(Template.Name), [](engine::SceneObject& root) {
    auto* manager = root.AddComponent<ContentManager>();
    if (std::optional<ContentDescriptors> descriptors = ContentDescriptors::LoadShipped()) {
      manager->m_PlayRoomInfo = std::move(descriptors->PlayRoomInfo);
      manager->m_ContentDB = std::move(descriptors->ContentDB);
      manager->m_CountryList = std::move(descriptors->CountryList);
    }
  });
}

void ContentManager::Initialize() {
  // After every loaded scene but the transition scene, the drag threshold follows the screen's density.
  m_sceneLoaded = engine::Engine::Current().SceneLoader().sceneLoaded.ConnectScoped(
      [this](engine::Scene& scene, engine::LoadSceneMode) {
        if (EqualsIgnoreCase(scene.Name(), "VTTransitionScene")) return;
        StartCoroutine(RaiseDragThreshold());
      });
}

// The scene handler captures this, so it is disconnected before the base class takes the instance
// down. Otherwise a scene loaded later could call into a destroyed manager.
void ContentManager::OnDestroy() {
  m_sceneLoaded.Disconnect();
  ComponentSingleton<ContentManager>::OnDestroy();
}

engine::Routine ContentManager::RaiseDragThreshold() {
  engine::WaitForSeconds wait{2.0f};
  co_yield wait;
  // The event system is fetched after the wait, so the one adjusted is whichever is current by
  // then. With none, the routine ends without effect.
  if (engine::EventSystem* events = engine::EventSystem::Current()) {
    const int t = events->pixelDragThreshold;
    // The threshold grows with the density relative to 160 dpi and is never lowered. A threshold
    // of 10 becomes 20 at 320 dpi; at 120 dpi the scaled value is 7 and the maximum below keeps
    // 10.
    const int scaled = static_cast<int>(std::floor(engine::Screen::Dpi() * static_cast<float>(t) / 160.0f));
    events->pixelDragThreshold = std::max(t, scaled);
  }
}

// The path ends with a slash, so a file name can be appended directly. ClearOldContent walks the
// same root folder, so both must agree on its layout.
std::string ContentManager::GetPersistentDir(ContentType contentType) {
  return engine::Application::PersistentDataPath() + "/" + FolderName + "/" + ContentTypeName(contentType) + "/";
}

// Writes the shipped description over a record, whether new or restored from the saved data, so
// the descriptor wins for each field copied here. AssetVersion is not among them: the record's own
// value is compared with the descriptor's below to choose between the shipped and the downloaded
// file.
void ContentManager::InitializeRecord(ContentInfo& record, std::shared_ptr<const StaticContentInfo> descriptor,
                                      const std::string& dirPath) {
  const StaticContentInfo& d = *descriptor;
  record.ContentID = d.ContentID();
  record.ContentType = d.ContentType();
  record.ContentBootType = d.ContentBootType();
  record.BundleName = d.BundleName();
  record.ResourcesBundleName = d.ResourcesBundleName();
  record.EntrySceneName = d.EntrySceneName();
  record.ScreenOrientation = d.ScreenOrientation();
  record.RequiresPermission = d.RequiresPermission();
  record.DevicePermission = d.DevicePermission();
  record.QRList = d.QRList();
  record.CodeVersion = d.CodeVersion();
  record.CanUpdate = d.CanUpdate();
  record.AnalyticsScreenName = d.AnalyticsScreenName();
  record.AlwaysAvailable = d.AlwaysAvailable();
  record.LoadingPersistsOnStart = d.LoadingPersistsOnStart();
  record.IsDataSynced = d.IsDataSynced();
  record.AlwaysSendQR = d.AlwaysSendQR();
  record.StaticContentInfo = descriptor;

  record.DirPath = dirPath;
  engine::Files::CreateDirectories(dirPath);

  // Both candidates have the same file name and differ only in their folder. FilePath and
  // InStreamingAssets must be set together, because the resource loaders choose their folder by
  // the flag and not by the path.
  const std::string shipped = ContentStaticPath + record.BundleName;
  const std::string download = ContentSavePath + record.BundleName;
  // An empty bundle name would address the folders themselves; such a module's scene is built in.
  const bool hasBundle = !record.BundleName.empty();
  auto deleteDownload = [&] {
    if (hasBundle && engine::Files::Exists(download)) engine::Files::Delete(download);
  };
  switch (record.ContentBootType) {
    case ContentBootType::Static:
      record.FilePath = shipped;
      record.InStreamingAssets = true;
      break;
    case ContentBootType::Preloaded:
      // UpdateContent raises the record's version once a download is complete, so a higher number
      // than the shipped one points to a download. Shipped 3 and record 5 use the downloaded file,
      // or the shipped one if the download is gone from disk. Shipped 5 and record 5 use the
      // shipped file and delete the download, which is no newer.
      if (d.AssetVersion() < record.AssetVersion()) {
        if (hasBundle && engine::Files::Exists(download)) {
          record.FilePath = download;
          record.InStreamingAssets = false;
        } else {
          record.FilePath = shipped;
          record.InStreamingAssets = true;
        }
      } else {
        deleteDownload();
        record.FilePath = shipped;
        record.InStreamingAssets = true;
      }
      break;
    case ContentBootType::Downloadable:
      // A shipped copy is taken when it is at least as new as the record, and the record adopts
      // its version: shipped 4 and record 3 give the shipped file at version 4. Shipped 4 and
      // record 6 use the download. When neither file is there, no path is assigned here, and
      // GetState finds out by testing the path on disk.
      if (d.AssetVersion() >= record.AssetVersion() && hasBundle && engine::Files::Exists(shipped)) {
        record.FilePath = shipped;
        record.SetAssetVersion(d.AssetVersion());
        record.InStreamingAssets = true;
        deleteDownload();
      } else if (hasBundle && engine::Files::Exists(download)) {
        record.FilePath = download;
        record.InStreamingAssets = false;
      }
      break;
  }
}

std::shared_ptr<ContentInfo> ContentManager::MakeRecord(std::shared_ptr<const StaticContentInfo> descriptor,
                                                        const std::string& dirPath) {
  auto record = std::make_shared<ContentInfo>();
  // The version has to be set before InitializeRecord, which compares it with the descriptor's.
  // With equal versions a preloaded module starts from its shipped file, and a leftover download
  // is deleted.
  record->SetAssetVersion(descriptor->AssetVersion());
  InitializeRecord(*record, std::move(descriptor), dirPath);
  return record;
}

// The bundle folders are set first because InitializeRecord builds paths from them, and the saved
// data is loaded before the loop because each entry looks there for its earlier record. The
// version-table fetch is only started here; Initialized turns true without waiting for the answer,
// so states asked for early may rest on no table at all.
void ContentManager::StartManager() {
  const std::string platform = PlatformUtility::GetPlatformName();
  ContentSavePath = engine::Application::PersistentDataPath() + "/Asset_Bundles/" + platform + "/";
  ContentStaticPath = engine::Application::StreamingAssetsPath() + "/Asset_Bundles/" + platform + "/";
  engine::Files::CreateDirectories(ContentSavePath);

  // The play room's record is made anew at each start. It goes into neither the registered list
  // nor the saved map, which is why RecordToOpen has a case of its own for it.
  PlayRoomContentInfo = MakeRecord(std::make_shared<const StaticContentInfo>(m_PlayRoomInfo),
                                   GetPersistentDir(ContentType::PlayRoom));

  m_PersistedData = std::make_unique<ContentPersistedData>(ContentPersistedData::Load(FolderName, FileName));

  std::set<int> ids;
  for (const StaticContentInfo& entry : m_ContentDB.m_Database) {
    // Ids and types must each be unique in the database: saved records and the version table are
    // keyed by id, while lookups and data folders go by type. A duplicate of either stops the
    // start with an exception.
    if (!ids.insert(entry.ContentID()).second)
      throw std::logic_error("[ContentManager] Content id registered twice: " + std::to_string(entry.ContentID()));
    if (GetContentInfo(entry.ContentType()))
      throw std::logic_error("[ContentManager] Content type registered twice: " +
                             std::string(ContentTypeName(entry.ContentType())));
    auto descriptor = std::make_shared<const StaticContentInfo>(entry);
    const std::string dir = GetPersistentDir(entry.ContentType());
    std::shared_ptr<ContentInfo> record;
    auto found = m_PersistedData->m_InstalledContent.find(entry.ContentID());
    // A saved record keeps its asset version and is refreshed from the descriptor; an id not seen
    // before gets a new record. The saved map and the registered list share the same object, so
    // changes made through the list are what SaveData writes.
    if (found != m_PersistedData->m_InstalledContent.end() && found->second) {
      record = found->second;
      InitializeRecord(*record, descriptor, dir);
    } else {
      record = MakeRecord(descriptor, dir);
      m_PersistedData->m_InstalledContent.Add({entry.ContentID(), record});
    }
    RegisterContent(record);
  }

  SaveData();
  ClearOldContent();
  StartCoroutine(GetRemoteContentInfo());
  SetupExternalInterface();
  Initialized = true;
}

// A failed write is logged and not passed on, so a finished download or a fetched table stays in
// use for this run even when it cannot be saved. Before the saved data is loaded the call does
// nothing.
void ContentManager::SaveData() {
  if (!m_PersistedData) return;
  try {
    m_PersistedData->Save();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[ContentManager] The content record could not be saved: ") + e.what());
  }
}

void ContentManager::ClearOldContent() {
  namespace fs = std::filesystem;
  try {
    // Two lists are needed because downloads are files named after bundles, while data folders are
    // named after content types.
    std::vector<std::string> bundleNames;
    std::vector<std::string> typeNames;
    for (const auto& entry : m_ContentDB.m_Database) {
      bundleNames.push_back(entry.BundleName());
      typeNames.push_back(ContentTypeName(entry.ContentType()));
    }
    // The play room's own data folder is kept too: it holds the play room's saved records.
    typeNames.push_back(ContentTypeName(m_PlayRoomInfo.ContentType()));
    // A name counts when it occurs anywhere in the path, which leans towards keeping: "safari"
    // also keeps "safari.manifest" and "safari_resources". A module whose name contains another's
    // therefore keeps files of that other one as well.
    auto containsAny = [](const std::string& path, const std::vector<std::string>& names) {
      return std::any_of(names.begin(), names.end(),
                         [&](const std::string& name) { return path.find(name) != std::string::npos; });
    };
    for (const auto& item : fs::directory_iterator(ContentSavePath)) {
      if (!item.is_regular_file()) continue;
      const std::string path = item.path().string();
      if (!containsAny(path, bundleNames)) fs::remove(item.path());
    }
    // A folder named after a child id (the safari keeps each child's photos there) is the child's, not an
    // old content's: it stays.
    auto isChildFolder = [](const std::string& name) {
      // Accepts an optional minus followed by at least one digit. "42" and "-7" are child folders;
      // "-", an empty name and "42a" are not.
      const size_t digits = !name.empty() && name[0] == '-' ? 1 : 0;
      return name.size() > digits &&
             std::all_of(name.begin() + static_cast<ptrdiff_t>(digits), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const fs::path dataRoot = fs::path(engine::Application::PersistentDataPath()) / FolderName;
    if (fs::exists(dataRoot)) {
      for (const auto& item : fs::directory_iterator(dataRoot)) {
        // Only folders are candidates for removal. Files lying directly in the data root stay,
        // whatever their names.
        if (!item.is_directory() || isChildFolder(item.path().filename().string())) continue;
        const std::string path = item.path().string();
        if (!containsAny(path, typeNames)) fs::remove_all(item.path());
      }
    }
  } catch (const std::exception& e) {
    // The clean-up is best effort; start-up goes on.
    engine::Log::Info(std::string("[ContentManager] Clean-up stopped: ") + e.what());
  }
}

// Refuses a null record and a second record of the same type by throwing. GetContentInfo relies on
// both: it dereferences each entry without a test and stops at the first match.
void ContentManager::RegisterContent(std::shared_ptr<ContentInfo> record) {
  if (!record) throw std::invalid_argument("[ContentManager] RegisterContent - the record is null");
  if (GetContentInfo(record->ContentType))
    throw std::logic_error("[ContentManager] Content type registered twice: " +
                           std::string(ContentTypeName(record->ContentType)));
  m_ContentList.push_back(std::move(record));
}

// Null entries of the saved map are left out, so a caller can dereference each element. Before the
// saved data is loaded the list is empty.
std::vector<std::shared_ptr<ContentInfo>> ContentManager::InstalledContent() const {
  std::vector<std::shared_ptr<ContentInfo>> list;
  if (!m_PersistedData) return list;
  for (const auto& [id, record] : m_PersistedData->m_InstalledContent)
    if (record) list.push_back(record);
  return list;
}

// Searches the registered modules only. StartManager does not register the play room's record, so
// code that may be asked for the play room should go through RecordToOpen.
std::shared_ptr<ContentInfo> ContentManager::GetContentInfo(ContentType contentType) const {
  for (const auto& record : m_ContentList)
    if (record->ContentType == contentType) return record;
  return nullptr;
}

// Looks in the saved map and not in the registered list. It can thus return a record saved earlier
// whose id the current database no longer has, with fields that InitializeRecord has not refreshed
// in this run.
std::shared_ptr<ContentInfo> ContentManager::GetContentInfoByID(int contentID) const {
  if (!m_PersistedData) return nullptr;
  auto found = m_PersistedData->m_InstalledContent.find(contentID);
  return found == m_PersistedData->m_InstalledContent.end() ? nullptr : found->second;
}

// Compares without regard to case, so "abc" finds a module that lists "ABC". If two modules list
// the same code, the one registered first wins.
std::shared_ptr<ContentInfo> ContentManager::GetContentForQR(const std::string& code) const {
  for (const auto& record : m_ContentList)
    for (const auto& entry : record->QRList)
      if (EqualsIgnoreCase(entry, code)) return record;
  return nullptr;
}

std::optional<ContentType> ContentManager::GetTypeForQR(const std::string& code) const {
  if (auto record = GetContentForQR(code)) return record->ContentType;
  return std::nullopt;
}

bool ContentManager::IsContentQR(const std::string& code) const { return GetContentForQR(code) != nullptr; }

// Reads the saved table and not the one in use, so the value of an earlier run is there before
// this run's fetch has ended. Zero is returned when no table has been saved yet.
int ContentManager::GetFocusedContent() const {
  if (!m_PersistedData || !m_PersistedData->m_RemoteContent) return 0;
  return m_PersistedData->m_RemoteContent->FocusedContent();
}

// True as soon as a table is in use, including the saved one that takes over when the fetch fails.
// It does not tell whether the server answered.
bool ContentManager::RemoteContentUpdated() const { return m_RemoteContentVersions != nullptr; }

// Looks up the module by content id and then the build by the record's code version, so a module
// with code version 3 is not offered a build made for 4. A missing table, module or build all give
// nullopt, which UpdateContent treats as a failure.
std::optional<RemoteContentVersionItem> ContentManager::GetRemoteVersionItem(const ContentInfo& record) const {
  if (!m_RemoteContentVersions) return std::nullopt;
  const auto& list = m_RemoteContentVersions->RemoteContentList();
  auto entry = list.find(record.ContentID);
  if (entry == list.end()) return std::nullopt;
  const auto& versions = entry->second.VersionTable();
  auto build = versions.find(record.CodeVersion);
  if (build == versions.end()) return std::nullopt;
  return build->second;
}

// Stores the result in the record as well as returning it. UpdateContent and OpenContent read that
// stored value, so this overload is the one to call when the state has to be brought up to date.
ContentState ContentManager::GetState(ContentType contentType) {
  auto record = GetContentInfo(contentType);
  if (!record) return ContentState::Unavailable;
  record->State = GetState(*record);
  return record->State;
}

// Availability in the country comes first, then the boot type, then the version comparison.
// Without a table entry a preloaded module is Ready, as it has a shipped file to fall back on, but
// a downloadable one is Unavailable even if its file is on disk. The record is not changed.
ContentState ContentManager::GetState(const ContentInfo& record) const {
  if (!record.AlwaysAvailable && !record.AvailableForActiveCountry) return ContentState::Unavailable;
  const RemoteContentInfo* entry = nullptr;
  if (m_RemoteContentVersions) {
    const auto& list = m_RemoteContentVersions->RemoteContentList();
    auto found = list.find(record.ContentID);
    if (found != list.end()) entry = &found->second;
  }
  switch (record.ContentBootType) {
    case ContentBootType::Static:
      return ContentState::Ready;
    case ContentBootType::Preloaded:
      if (!entry) return ContentState::Ready;
      break;
    case ContentBootType::Downloadable: {
      if (!m_RemoteContentVersions || !entry) return ContentState::Unavailable;
      const bool present = !record.FilePath.empty() && engine::Files::Exists(record.FilePath);
      if (!present) return ContentState::LocalContentMissing;
      break;
    }
  }
  // The entry cannot be null here: a static module has returned, and the other two boot types
  // return when there is none. A new boot type must keep to this before it reaches the lookup.
  const auto& versions = entry->VersionTable();
  auto build = versions.find(record.CodeVersion);
  if (build == versions.end()) return ContentState::Ready;
  // A remote version 7 against a record at 5 is outdated; 5 or 4 against 5 is Ready, so a module
  // is not taken back to a lower version. OpenContent still opens an outdated module, while
  // OpenFixed does not.
  return build->second.AssetVersion() > record.AssetVersion() ? ContentState::OutdatedAssetVersion
                                                              : ContentState::Ready;
}

// ---- version table fetch --------------------------------------------------------------------------

std::string ContentManager::CurrentCountryID() const {
  // Without a current user this is an empty string, and it is used as a table key like any other
  // id: a list recorded with no user is found again while there is none.
  auto user = User::Current();
  return user ? user->CountryID() : std::string();
}

engine::Routine ContentManager::GetRemoteContentInfo() {
  // Instance is called only when a service manager exists or its template is registered. Otherwise
  // the client stays null and the routine goes straight to the saved table.
  ServiceManager* client = ServiceManager::HasInstance() || engine::Engine::Current().Templates().Has(
                                                                 std::string(ServiceManager::Template.Name))
                               ? ServiceManager::Instance()
                               : nullptr;
  bool answered = false;
  if (client) {
    ServiceRequestPtr request = std::make_shared<SvGetContentManager>();
    auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, client->GetService(request));
    engine::TaskHandle handle = task->Handle;
    co_yield handle;
    if (task->returnVal && request->ResponseCode() == 200) {
      try {
        // Parsing into a local comes first, so an answer that cannot be read leaves the current
        // table in place and answered false. The saved copy is then used below.
        auto table = std::make_unique<RemoteContent>(engine::JsonUtility::FromJson<RemoteContent>(request->Body()));
        RecordRemoteTable(*table);
        m_RemoteContentVersions = std::move(table);
        SaveData();
        answered = true;
      } catch (const std::exception& e) {
        // A malformed answer is no table: the saved one serves as for any other failure.
        engine::Log::Error(std::string("[ContentManager] The content-version table could not be read: ") + e.what());
      }
    }
  } else {
    engine::Log::Warning("[ContentManager] No service client to fetch the content-version table");
  }
  if (!answered && m_PersistedData && m_PersistedData->m_RemoteContent)
    m_RemoteContentVersions = std::make_unique<RemoteContent>(*m_PersistedData->m_RemoteContent);

  // Points at the list kept for the user's present country, and stays null when there is none. It
  // is looked up after a failed fetch as well, so restrictions recorded earlier still apply
  // offline.
  const std::vector<int>* list = nullptr;
  if (m_PersistedData && m_PersistedData->m_CountryAvailabilityTable) {
    auto& table = *m_PersistedData->m_CountryAvailabilityTable;
    auto found = table.find(CurrentCountryID());
    if (found != table.end()) list = &found->second.CountryAvailability;
  }
  RefreshAvailability(list);
}

// Needs the saved data to be loaded, which StartManager does before it starts the fetch. The
// answer's list is filed under the user's country at the time of the answer, beside the lists of
// other countries. This changes memory only; the caller saves.
void ContentManager::RecordRemoteTable(const RemoteContent& table) {
  m_PersistedData->m_RemoteContent = table;
  if (!m_PersistedData->m_CountryAvailabilityTable) m_PersistedData->m_CountryAvailabilityTable.emplace();
  CountryAvailabilityTable& countries = *m_PersistedData->m_CountryAvailabilityTable;
  const std::string country = CurrentCountryID();
  CountryAvailabilityList entry;
  entry.CountryAvailability = table.ContentInCountry();
  countries.Add({country, entry});
}

// No list, or an empty one, means no restriction, and each registered module becomes available.
// With a list of 10 and 12, those two modules and the ones marked AlwaysAvailable are on and the
// rest are off.
void ContentManager::RefreshAvailability(const std::vector<int>* list) {
  for (const auto& record : m_ContentList) {
    if (!list || list->empty()) {
      record->AvailableForActiveCountry = true;
    } else {
      record->AvailableForActiveCountry =
          record->AlwaysAvailable || std::find(list->begin(), list->end(), record->ContentID) != list->end();
    }
  }
}

// Fetches again because a table carries the list of one country only. If the fetch fails, a list
// saved earlier for the new country is used, and without one nothing is restricted.
void ContentManager::OnCountryChanged() { StartCoroutine(GetRemoteContentInfo()); }

// ---- module download ------------------------------------------------------------------------------

void ContentManager::UpdateContent(ContentType contentType, std::function<void()> onComplete,
                                   std::function<void()> onFail, std::function<void()> onCancel,
                                   std::function<void(float)> onProgress) {
  // The main bundle is downloaded first, then the resources bundle if the build has one, and only
  // after both are written does the record change. A failure in between leaves the record's
  // version and path as they were.
  std::shared_ptr<ContentInfo> record = GetContentInfo(contentType);
  if (!record) throw std::runtime_error(NotInitializedError);
  if (engine::SystemInfo::SystemMemorySize() <= MinimumDownloadMemoryMB) {
    // The caller hears of the failure too, so a download panel waiting for an answer closes.
    if (MessageBox* box = MessageBox::Instance()) box->ShowMessage("ERROR_MESSAGE_GENERIC", {}, {}, 1.3f);
    if (onFail) onFail();
    return;
  }
  if (!m_CancelDownload) m_CancelDownload = std::make_unique<std::map<ContentType, bool>>();
  std::optional<RemoteContentVersionItem> build = GetRemoteVersionItem(*record);
  if (!build || build->Url().empty()) {
    if (onFail) onFail();
    return;
  }
  // The stored State is used and not worked out again, so GetState(contentType) must have run
  // since the version table last changed.
  if (record->State != ContentState::OutdatedAssetVersion && record->State != ContentState::LocalContentMissing)
    return;

  // Keeps the low 32 bits of the tick count, so the number may repeat after a long time or be
  // negative: 4294967301 ticks give 5. It serves only to make the address differ from one download
  // to the next, so that a cache does not answer with an earlier file. Both bundles get the same
  // number.
  const auto t = static_cast<int32_t>(static_cast<uint64_t>(LocalClock::NowTicks()));
  const std::string mainUrl = build->Url() + "?t=" + std::to_string(t);
  const std::optional<std::string> resourcesUrl =
      build->ResourceUrl().empty() ? std::nullopt : std::optional<std::string>(build->ResourceUrl() + "?t=" + std::to_string(t));

  (*m_CancelDownload)[contentType] = false;
  const std::string mainTarget = ContentSavePath + record->BundleName;
  const std::string resourcesTarget = ContentSavePath + ResourcesFileOrFallback(*record);
  // The name and version are copied into locals for the callbacks, which run after this call has
  // returned and its build item is gone.
  const std::string bundleName = record->BundleName;
  const int assetVersion = build->AssetVersion();

  // Deletes the main bundle too when only the resources bundle failed, so that a new main bundle
  // is not left behind without the resources made for it.
  auto fail = [this, bundleName, onFail] {
    DeleteDownloadedContents(bundleName);
    if (onFail) onFail();
  };
  auto cancel = [this, bundleName, onCancel] {
    DeleteDownloadedContents(bundleName);
    if (onCancel) onCancel();
  };
  // Runs once the last file is written. State, version, folder flag and path have to change
  // together, or the loaders would look in the wrong folder or GetState would ask for the same
  // download again. The record is saved before onComplete, so the caller finds the update already
  // stored.
  auto finish = [this, record, assetVersion, mainTarget, onComplete] {
    record->State = ContentState::Ready;
    record->SetAssetVersion(assetVersion);
    record->InStreamingAssets = false;
    record->FilePath = mainTarget;
    SaveData();
    if (onComplete) onComplete();
  };
  std::function<void()> afterMain = finish;
  // With a resources address, the end of the main download starts a second one in place of
  // finishing. Progress therefore rises twice, once for each file. The cancel flag is not cleared
  // in between, so a cancel made meanwhile also stops the second download.
  if (resourcesUrl) {
    afterMain = [this, url = *resourcesUrl, resourcesTarget, contentType, finish, fail, cancel, onProgress] {
      StartCoroutine(DownloadContent(url, resourcesTarget, contentType, finish, fail, cancel, onProgress));
    };
  }
  StartCoroutine(DownloadContent(mainUrl, mainTarget, contentType, afterMain, fail, cancel, onProgress));
}

// Takes one file from request to disk, polling between yields. Each way out calls at most one of
// the three closing callbacks: onComplete after the write, onFail for a failed request or write,
// onCancel after an abort. The arguments are taken by value because the coroutine goes on after
// its caller has returned.
engine::Routine ContentManager::DownloadContent(std::string url, std::string target, ContentType contentType,
                                                std::function<void()> onComplete, std::function<void()> onFail,
                                                std::function<void()> onCancel,
                                                std::function<void(float)> onProgress) {
  std::shared_ptr<engine::WebRequest> request = CreateDownload(url);
  request->Send();
  // Until the answer's status line arrives (or the request ends without one).
  while (request->ResponseCode() == 0 && !request->IsDone()) co_yield nullptr;
  float lastProgress = 0.0f;
  while (true) {
    // Completion is tested before the cancel flag. A cancel that arrives once the transfer has
    // ended comes too late: the file is written and onComplete runs.
    if (request->IsDone()) {
      // A transfer can succeed and still carry an error page, so the status is checked as well:
      // 404 fails, and so does anything below 100, such as the 0 of a request that ended without a
      // status line.
      const bool failed = request->Result() != engine::WebResult::Success || request->ResponseCode() >= 400 ||
                          request->ResponseCode() < 100;
      if (failed) {
        engine::Log::Warning("[ContentManager] Download of " + engine::Files::FileName(target) + " failed: " +
                             (request->Error().empty() ? "status " + std::to_string(request->ResponseCode())
                                                       : request->Error()));
        if (onFail) onFail();
      } else {
        try {
          if (engine::Files::Exists(target)) engine::Files::Delete(target);
          const std::vector<uint8_t>& body = request->Bytes();
          engine::Files::WriteAtomic(target, body.data(), body.size());
        } catch (const std::exception& e) {
          engine::Log::Error(std::string("[ContentManager] The download could not be written: ") + e.what());
          if (onFail) onFail();
          // Leaves here so that a failed write, which has already called onFail, does not go on to
          // onComplete.
          co_return;
        }
        // Called outside the try block, so an exception thrown by the callback is not mistaken for
        // a failed write.
        if (onComplete) onComplete();
      }
      co_return;
    }
    if (m_CancelDownload && (*m_CancelDownload)[contentType]) {
      request->Abort();
      if (onCancel) onCancel();
      co_return;
    }
    const float progress = request->Progress();
    // Progress is reported only when it grows, so the listener sees strictly rising values:
    // readings of 0.2, 0.2 and 0.5 make two calls, and a reading of 0 makes none.
    if (progress > lastProgress) {
      lastProgress = progress;
      if (onProgress) onProgress(progress);
    }
    co_yield nullptr;
  }
}

// Only raises a flag. DownloadContent sees it on a later step, aborts the request and calls
// onCancel, through which the files are deleted. A type that has not been downloaded in this run
// has no entry, so nothing happens; UpdateContent clears the flag when it starts a new download.
void ContentManager::CancelUpdate(ContentType contentType) {
  if (!m_CancelDownload) return;
  auto found = m_CancelDownload->find(contentType);
  if (found != m_CancelDownload->end()) found->second = true;
}

// For "safari" this removes "safari" and "safari_resources" with a manifest file for each. It
// touches the download folder only, so shipped files stay, and names that are not on disk are
// skipped.
void ContentManager::DeleteDownloadedContents(const std::string& bundleName) {
  for (const std::string& name :
       {bundleName + ".manifest", bundleName, bundleName + "_resources.manifest", bundleName + "_resources"}) {
    const std::string path = ContentSavePath + name;
    // An empty name would address the download folder itself.
    if (name.empty() || engine::Files::IsDirectory(path)) continue;
    if (engine::Files::Exists(path)) engine::Files::Delete(path);
  }
}

// ---- opening and closing --------------------------------------------------------------------------

std::shared_ptr<ContentInfo> ContentManager::RecordToOpen(ContentType contentType) const {
  if (auto record = GetContentInfo(contentType)) return record;
  // The play room's record lives beside the registry; the navigation store opens it by type too.
  if (contentType == ContentType::PlayRoom) return PlayRoomContentInfo;
  return nullptr;
}

// The last step of each opening. An empty scene name stands for the module's entry scene.
// ActivatedQR is written again although OpenContent has set it, because after a permission request
// this runs at least a second later and the record may have changed meanwhile.
void ContentManager::DispatchOpen(const std::shared_ptr<ContentInfo>& record, const std::string& sceneName,
                                  const std::string& qrCode) {
  const std::string scene = sceneName.empty() ? record->EntrySceneName : sceneName;
  record->ActivatedQR = qrCode;
  engine::Log::Info(std::string("[ContentManager] Opening ") + ContentTypeName(record->ContentType) + " at " + scene);
  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenContent>(record, scene));
}

// Record and strings are held by value, since the permission callback that started the routine is
// long finished when the wait ends. The state is not checked a second time before the scene opens.
engine::Routine ContentManager::OpenAfterPermission(std::shared_ptr<ContentInfo> record, std::string sceneName,
                                                    std::string qrCode) {
  engine::WaitForSeconds wait{1.0f};
  co_yield wait;
  DispatchOpen(record, sceneName, qrCode);
}

// Throws when there is no record, but returns quietly when the state does not allow opening;
// callers that need an error for that go through OpenFixed. The payload is stored after these
// checks, so a refused opening leaves an earlier payload in place.
void ContentManager::OpenContent(ContentType contentType, const std::string& sceneName,
                                 const std::string& /*screenLabel*/, const std::string& qrCode, std::any payload) {
  ContentManager* manager = Manager();
  std::shared_ptr<ContentInfo> record = manager ? manager->RecordToOpen(contentType) : nullptr;
  if (!record) throw std::runtime_error(NotInitializedError);
  record->ActivatedQR = qrCode;
  // The state is worked out only if that has not happened yet. A value stored earlier is taken as
  // it stands, even if the version table has arrived since.
  if (record->State == ContentState::Unkown) record->State = manager->GetState(*record);
  if (record->State != ContentState::Ready && record->State != ContentState::OutdatedAssetVersion) return;
  record->Payload = std::move(payload);
  if (record->RequiresPermission && AsksFirst(record->DevicePermission)) {
    // The answer to the request may come after the manager is gone. The Ref lets the callback
    // notice this and open nothing, where a captured raw pointer would dangle.
    engine::Ref<ContentManager> self(manager);
    AppServiceManager::RequestPermission(
        record->DevicePermission,
        [self, record, sceneName, qrCode] {
          if (ContentManager* host = self.Get()) host->StartCoroutine(host->OpenAfterPermission(record, sceneName, qrCode));
        },
        {});
    return;
  }
  DispatchOpen(record, sceneName, qrCode);
}

// Stricter than OpenContent: it brings the state up to date and throws for anything but Ready, an
// outdated module included. The message is the prefix followed by the state's name, for example
// "AvatarGallery was not properly initialized: OutdatedAssetVersion".
void ContentManager::OpenFixed(ContentType contentType, const char* errorPrefix, std::any payload,
                               const std::string& qrCode) {
  ContentManager* manager = Manager();
  const ContentState state = manager ? manager->GetState(contentType) : ContentState::Unavailable;
  if (state != ContentState::Ready) throw std::runtime_error(std::string(errorPrefix) + ContentStateName(state));
  OpenContent(contentType, {}, {}, qrCode, std::move(payload));
}

void ContentManager::TellModuleNotAvailable(const std::string& what, const std::string& asker) {
  constexpr const char* kNotAvailableKey = "CONTENT_NOT_AVAILABLE";
  engine::Log::Info("[" + asker + "] " + what + " is not in this build: showing " + kNotAvailableKey);
  if (MessageBox* box = MessageBox::Instance()) box->ShowMessage(kNotAvailableKey, {}, {}, 1.3f);
}

// Asks whether the engine knows the module's entry scene, not whether the module may open now. A
// module can be present and still be outdated or unavailable in the country.
bool ContentManager::ModuleIsPresent(ContentType contentType) {
  ContentManager* manager = Manager();
  std::shared_ptr<ContentInfo> record = manager ? manager->RecordToOpen(contentType) : nullptr;
  return record && engine::Engine::Exists() && engine::Engine::Current().Scenes().Has(record->EntrySceneName);
}

// The two overloads differ in what the payload holds, a shared pointer to the scan result or an
// IslandType. std::any gives its value back only for the exact type stored, so the reader has to
// ask for the right one of the two.
void ContentManager::OpenSurpriseland(std::shared_ptr<SvSurpriseState> scanResult) {
  OpenFixed(ContentType::Surpriseland, "Surprisery Bundle was not properly initialized: ", std::any(scanResult), "");
}

void ContentManager::OpenSurpriseland(IslandType island) {
  OpenFixed(ContentType::Surpriseland, "Surprisery Bundle was not properly initialized: ", std::any(island), "");
}

void ContentManager::OpenParentalDashboard(const std::string& url) {
  OpenFixed(ContentType::UserDashboard, "UserDashboard Bundle was not properly initialized: ", std::any(url), {});
}

void ContentManager::OpenAvatarGallery(std::any payload) {
  OpenFixed(ContentType::AvatarGallery, "AvatarGallery was not properly initialized: ", std::move(payload), {});
}

void ContentManager::OpenStoryPlayer(std::shared_ptr<StoryPlayerParams> params) {
  // Checked here because a null shared_ptr still makes a std::any that has a value; the module
  // would find a payload and only then discover that it points to nothing.
  if (!params) throw std::invalid_argument("StoryPlayer StoryPlayerParams cannot be null");
  OpenFixed(ContentType::StoryPlayer, "StoryPlayer Bundle was not properly initialized: ", std::any(params), {});
}

void ContentManager::OpenPlanet() {
  // Does nothing when the module is not Ready, where the openers built on OpenFixed would throw.
  ContentManager* manager = Manager();
  if (manager && manager->GetState(ContentType::Planet) == ContentState::Ready)
    OpenContent(ContentType::Planet, {}, {}, {}, {});
}

void ContentManager::OpenDrawingMode(VTExternal::DrawingCategory category, const std::string& drawingName) {
  using VTExternal::DrawingCategory;
  ContentType type;
  switch (category) {
    case DrawingCategory::Magic: type = ContentType::DrawingsMagic; break;
    case DrawingCategory::Photography: type = ContentType::DrawingsPhoto; break;
    case DrawingCategory::Free: type = ContentType::DrawingsFree; break;
    case DrawingCategory::Animated: type = ContentType::DrawingsAnimated; break;
    case DrawingCategory::Physics: type = ContentType::DrawingsPhysics; break;
    // A category without a module of its own opens nothing and reports nothing.
    default: return;
  }
  ContentManager* manager = Manager();
  if (!manager || manager->GetState(type) != ContentState::Ready) return;
  // This request goes by the category and does not look at the record's own permission setting.
  // Once it is granted, OpenContent makes its usual checks, the record's permission among them.
  // The callback captures no manager, since OpenContent is static and looks it up again.
  if (category == DrawingCategory::Photography && AsksFirst(VTExternal::RequestPermissionType::Camera)) {
    AppServiceManager::RequestPermission(
        VTExternal::RequestPermissionType::Camera,
        [type, drawingName] { OpenContent(type, {}, {}, {}, std::any(drawingName)); }, {});
    return;
  }
  OpenContent(type, {}, {}, {}, std::any(drawingName));
}

// Reading does not use the payload up: it stays in the record until CloseExternalContent clears it
// or another opening replaces it. Without a record the result is an empty std::any.
std::any ContentManager::GetPayload(ContentType contentType) const {
  auto record = RecordToOpen(contentType);
  return record ? record->Payload : std::any();
}

void ContentManager::CloseExternalContent(const std::string& gameData) {
  if (std::shared_ptr<ContentInfo> record = ActiveRecord()) {
    engine::Log::Info(std::string("[ContentManager] Closing ") + ContentTypeName(record->ContentType) +
                      (gameData.empty() ? "" : " with its game data"));
    // Payload and code belong to this one opening. If they stayed, GetAppContext could hand them
    // to the module again at a later opening that did not set them.
    record->Payload.reset();
    record->ActivatedQR.clear();
    if (record->ResourceBundle) {
      // After the bundle is unloaded the pointer must be cleared too, because the loaders take a
      // non-null pointer to mean that the bundle can be used. The next request then loads it
      // again.
      record->ResourceBundle->Unload(true);
      record->ResourceBundle.reset();
    }
    if (!gameData.empty())
      VTDispatcher::Instance().Dispatch(
          std::make_shared<VTUpdateContentGameData>(record->ContentType, gameData, record->IsDataSynced));
  } else if (!gameData.empty()) {
    engine::Log::Error("[ContentManager] CloseExternalContent - no active content record to keep the game data for");
  }
  // Sent even when no record is active, so a module that asks to close still gets the app to go
  // back. Game data has been dispatched before this point.
  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenPreviousContent>());
}

// Sends the same action as closing does but leaves the module open. Empty data is ignored, so a
// module cannot wipe its saved data by passing an empty string.
void ContentManager::UpdateContentGameData(const std::string& gameData) {
  std::shared_ptr<ContentInfo> record = ActiveRecord();
  if (!record || gameData.empty()) return;
  VTDispatcher::Instance().Dispatch(
      std::make_shared<VTUpdateContentGameData>(record->ContentType, gameData, record->IsDataSynced));
}

// ---- resources ------------------------------------------------------------------------------------

void ContentManager::PreloadContentResourceBundle() {
  std::shared_ptr<ContentInfo> record = ActiveRecord();
  // Nothing is done for a bundle that is already loaded or a module that names no resources
  // bundle. Preloading is optional, since LoadResource loads the bundle itself at the first
  // request.
  if (!record || record->ResourceBundle || record->ResourcesBundleName.empty()) return;
  const std::string& folder = record->InStreamingAssets ? ContentStaticPath : ContentSavePath;
  // A failed load leaves none (the loader logs why).
  record->ResourceBundle = engine::AssetBundle::LoadFromFile(folder + record->ResourcesBundleName);
}

// The first request loads the bundle and the record keeps it until the module closes, so later
// requests only read from it. A failed load leaves the pointer null, and the next request tries
// again.
VTExternal::HostObject ContentManager::LoadResource(const std::string& resourceName) {
  std::shared_ptr<ContentInfo> record = ActiveRecord();
  if (!record) return {};
  if (!record->ResourceBundle) {
    const std::string& folder = record->InStreamingAssets ? ContentStaticPath : ContentSavePath;
    record->ResourceBundle = engine::AssetBundle::LoadFromFile(folder + ResourcesFileOrFallback(*record));
    if (!record->ResourceBundle) return {};
  }
  return LoadBundleAsset(*record->ResourceBundle, resourceName);
}

void ContentManager::LoadResourceAsync(const std::string& resourceName,
                                       std::function<void(VTExternal::HostObject)> onLoaded) {
  StartCoroutine(LoadResourceAsyncRoutine(resourceName, std::move(onLoaded)));
}

engine::Routine ContentManager::LoadResourceAsyncRoutine(std::string resourceName,
                                                         std::function<void(VTExternal::HostObject)> onLoaded) {
  // The record is fetched once and held across the waits, so the bundle goes to the module that
  // asked even if another one is open by then. Each way out calls onLoaded, with an empty object
  // on failure, so the caller does not wait in vain.
  std::shared_ptr<ContentInfo> record = ActiveRecord();
  if (!record) {
    if (onLoaded) onLoaded({});
    co_return;
  }
  if (!record->ResourceBundle) {
    const std::string& folder = record->InStreamingAssets ? ContentStaticPath : ContentSavePath;
    std::shared_ptr<engine::AssetBundleCreateRequest> load =
        engine::LoadAssetBundleAsync(folder + record->ResourcesBundleName);
    co_yield load;
    if (!load->assetBundle) {
      if (onLoaded) onLoaded({});
      co_return;
    }
    record->ResourceBundle = load->assetBundle;
  }
  // The asset is read on the next frame, as an asynchronous load completes.
  co_yield nullptr;
  // The bundle is tested again because the module may have been closed during the yield above, and
  // CloseExternalContent clears the pointer.
  VTExternal::HostObject asset =
      record->ResourceBundle ? LoadBundleAsset(*record->ResourceBundle, resourceName) : VTExternal::HostObject{};
  if (onLoaded) onLoaded(asset);
}

std::shared_ptr<ContentInfo> ContentManager::ActiveContent() { return ActiveRecord(); }

std::shared_ptr<AppServiceInfo> ContentManager::ActiveService() { return WhatIsOpen().Service; }

// Services read their resources from the shipped folder alone, and there is no fallback name: a
// service that names no bundle gets an empty object. The bundle stays with the service after the
// first request.
VTExternal::HostObject ContentManager::LoadServiceResource(const std::string& name) {
  std::shared_ptr<AppServiceInfo> service = ActiveService();
  if (!service || service->ResourcesBundleName.empty()) return {};
  if (!service->ResourceBundle) {
    service->ResourceBundle = engine::AssetBundle::LoadFromFile(ContentStaticPath + service->ResourcesBundleName);
    if (!service->ResourceBundle) return {};
  }
  return LoadBundleAsset(*service->ResourceBundle, name);
}

// ---- host operations ------------------------------------------------------------------------------

void ContentManager::UseStars(int amount, const std::string& reason) {
  // Only dispatches the change. No star count is kept here; GetStars reads it from the current
  // child and gives 0 when there is none.
  VTDispatcher::Instance().Dispatch(std::make_shared<VTUseStars>(amount, reason));
}

void ContentManager::AddStars(int amount, const std::string& reason) {
  VTDispatcher::Instance().Dispatch(std::make_shared<VTAddStars>(amount, reason));
}

int ContentManager::GetStars() {
  auto child = Child::Current();
  return child ? child->Stars() : 0;
}

// Needs an open module and throws without one. User and child may be missing: without a user the
// parent id is the guest id, and without a child the fields set from the child keep their
// defaults, game data included.
VTExternal::VTAppContextData ContentManager::GetAppContext() const {
  std::shared_ptr<ContentInfo> record = ActiveRecord();
  if (!record) throw std::runtime_error("[ContentManager] GetAppContext - Current context is null");
  VTExternal::VTAppContextData context;
  auto user = User::Current();
  auto child = Child::Current();
  context.LanguageCode = DeviceUtils::GetLanguageCode();
  const std::string countryID = user ? user->CountryID() : std::string();
  // With a country table the user's id is translated, so a row of Id "17" and Iso "gr" turns "17"
  // into "gr", and an id not in the table gives an empty code. Without a table the id is passed on
  // unchanged.
  context.CountryCode = m_CountryList.Countries.empty() ? countryID : m_CountryList.GetCountryCode(countryID);
  context.DeviceUDID = DeviceUtils::GetUDID();
  context.ParentID = user ? user->UserID() : User::GuestID;
  if (child) {
    context.ChildID = child->ChildID();
    context.ChildAge = child->Age();
    context.ChildName = child->Name();
    context.Gender = child->Gender();
    context.GameData = child->GetContentData(record->ContentType, record->IsDataSynced);
  }
  context.ChildPortrait = "";
  // This is the module's own data folder. The manager's member of the same name is something else,
  // the folder that holds downloaded bundles.
  context.ContentSavePath = record->DirPath;
  if (!record->ActivatedQR.empty()) context.ScannedQRCode = record->ActivatedQR;
  context.Payload = record->Payload;
  return context;
}

void ContentManager::TrackAnalyticsEvent(const std::string& category, const std::string& action,
                                         const std::string& label, std::optional<int> value) {
  auto event = std::make_shared<AnalyticsTrackEvent>();
  event->Category = category;
  event->Action = action;
  event->Label = label;
  event->Value = value;
  VTDispatcher::Instance().Dispatch(std::make_shared<TrackAnalyticsEventAction>(event));
}

void ContentManager::TrackAnalyticsScreen(const std::string& screenName) {
  auto action = std::make_shared<TrackAnalyticsScreenAction>();
  action->ScreenName = screenName;
  VTDispatcher::Instance().Dispatch(action);
}

// LoadedContent is a hook that may be unset; the action then carries a null record for the asking
// content.
void ContentManager::OpenScene(const std::string& sceneName, std::function<void()> onFinish,
                               bool hideTransisitionAnimation) {
  // The content whose scene runs now is the one asking.
  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenContentScene>(
      sceneName, std::move(onFinish), hideTransisitionAnimation, LoadedContent ? LoadedContent() : nullptr));
}

void ContentManager::ClearMemory() {
  // The engine frees an asset when its last holder lets it go, and has no collector to run: what is left
  // to release is the resource cache's memory copies.
  if (CacheManager::HasInstance())
    if (CacheManager* cache = CacheManager::Instance()) cache->ClearMemCache();
}

// Without a language manager the key itself is returned, so the caller still has something to
// show.
std::string ContentManager::GetLocalizedString(const std::string& key, const std::string& languageCode) {
  VTLanguageManager* languages = VTLanguageManager::Instance();
  return languages ? languages->GetTextValue(key, languageCode) : key;
}

void ContentManager::DownloadResource(const std::string& url, VTExternal::ResourceType type,
                                      VTExternal::ResourceCallback onResource, VTExternal::FailureCallback onFailure,
                                      VTExternal::ProgressCallback onProgress) {
  CacheManager* cache = CacheManager::Instance();
  if (!cache) {
    engine::Log::Error("[ContentManager] DownloadResource - there is no resource cache");
    // The failure is reported at once with code 0, so a module waiting for one of its callbacks is
    // not left hanging.
    if (onFailure) onFailure(0);
    return;
  }
  cache->LoadResource(url, type, std::move(onResource), std::move(onFailure), std::move(onProgress), false);
}

// The result tells whether the curtain ended in the state asked for. With no curtain at all,
// hiding counts as done and gives true, while showing gives false.
bool ContentManager::ToggleTransitionHandler(bool on) {
  VTSceneTransitionHandler* curtain = VTSceneTransitionHandler::Instance();
  if (!curtain) return !on;
  if (on) {
    curtain->Show();
    return curtain->IsShowing();
  }
  curtain->Hide();
  return !curtain->IsShowing();
}

void ContentManager::OpenRetiredModule() {
  throw VTDeprecatedCodeException("OpenRetiredModule: the retired module is deprecated and no longer available");
}

void ContentManager::SaveImageToGalley(const std::string& imagePath) { DeviceUtils::SaveImageToGallery(imagePath); }

std::string ContentManager::GetAlbumStoragePath(const std::string& albumName) {
  return DeviceUtils::GetAlbumStoragePath(albumName);
}

void ContentManager::SetLiteralText(VTExternal::TextElement* textElement, const std::string& text) {
  if (!textElement) return;
  TextElementExt::SetLocalizedTextLiteral(textElement, text, false, {});
}

// Fills the table of functions that modules call. Static methods are assigned directly. Operations
// that need the instance go through a Ref, because the interface is a shared singleton whose
// entries may still be called after the manager is destroyed.
void ContentManager::SetupExternalInterface() {
  VTExternal::VTExternalInterface& host = VTExternal::VTExternalInterface::Instance();
  engine::Ref<ContentManager> self(this);
  // Makes a callable that takes whatever arguments its slot passes and throws an error naming the
  // operation. It returns void, so the two retired slots that have a result, IsAvatarShowing and
  // GetDrawings, need lambdas with their own return types.
  auto retired = [](const char* name) { return [name](auto&&...) -> void { throw VTDeprecatedCodeException::ForOperation(name); }; };

  host.UseStars = &ContentManager::UseStars;
  host.AddStars = &ContentManager::AddStars;
  host.GetStars = &ContentManager::GetStars;
  host.CloseExternalApp = &ContentManager::CloseExternalContent;
  host.GetAppContext = [self]() -> VTExternal::VTAppContextData {
    ContentManager* manager = self.Get();
    if (!manager) throw std::runtime_error("[ContentManager] GetAppContext - Current context is null");
    return manager->GetAppContext();
  };
  host.TrackAnalyticsEvent = &ContentManager::TrackAnalyticsEvent;
  host.TrackAnalyticsScreen = &ContentManager::TrackAnalyticsScreen;
  host.OpenAvatar = retired("ShowAvatarRenderer");
  host.AddStarsAvatar = retired("AddStarsAvatar");
  host.UseStarsAvatar = retired("UseStarsAvatar");
  host.PingAvatarStars = retired("PingAvatarStars");
  host.IsAvatarShowing = [](auto&&...) -> bool { throw VTDeprecatedCodeException::ForOperation("IsAvatarShowing"); };
  host.CloseAvatar = retired("CloseAvatarRenderer");
  host.OpenScene = &ContentManager::OpenScene;
  host.ClearMemory = &ContentManager::ClearMemory;
  host.GetLocalizedString = &ContentManager::GetLocalizedString;
  host.LoadResource = [self](const std::string& name) -> VTExternal::HostObject {
    ContentManager* manager = self.Get();
    return manager ? manager->LoadResource(name) : VTExternal::HostObject{};
  };
  // If the manager is gone the callback still runs, with an empty object, just as for a resource
  // that cannot be loaded.
  host.LoadResourceAsync = [self](const std::string& name, std::function<void(VTExternal::HostObject)> onLoaded) {
    if (ContentManager* manager = self.Get())
      manager->LoadResourceAsync(name, std::move(onLoaded));
    else if (onLoaded)
      onLoaded({});
  };
  host.CloseAndUnloadAvatar = retired("CloseAndUnloadAvatar");
  host.DownloadResource = &ContentManager::DownloadResource;
  host.ToggleLoadingSpinner = &ContentManager::ToggleTransitionHandler;
  host.OpenPlanet = &ContentManager::OpenPlanet;
  host.OpenRetiredModule = &ContentManager::OpenRetiredModule;
  host.SaveImageToGallery = &ContentManager::SaveImageToGalley;
  host.GetAlbumStoragePath = &ContentManager::GetAlbumStoragePath;
  host.SaveDrawing = retired("SaveChildDrawing");
  host.GetDrawings = [](auto&&...) -> std::vector<std::string> {
    throw VTDeprecatedCodeException::ForOperation("GetChildDrawings");
  };
  host.OpenDrawingMode = &ContentManager::OpenDrawingMode;
  host.UpdateContentGameData = &ContentManager::UpdateContentGameData;
  host.SetLiteralText = &ContentManager::SetLiteralText;
}

}  // namespace vta
