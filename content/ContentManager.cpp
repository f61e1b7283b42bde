/*
 * Keeps the registered module records and turns requests to open or close a module into actions on
 * VTDispatcher. Opening finds the record, checks its state, stores the QR code and payload in it
 * and dispatches it with a scene name. Preloading and closing work on the active record of
 * AppNavigationStore instead. Records are shared, so what is written to one here is seen by every
 * holder of it.
 */
#include "content/ContentManager.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "content/ContentInfo.h"
#include "engine/AssetBundle.h"
#include "engine/Log.h"
#include "framework/App/VTConstants.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "shell/AppNavigationStore.h"

namespace vta {

namespace {
constexpr const char* kNotInitialized = "[ContentManager] Tried to access non initialized content!";
}

void ContentManager::RegisterContent(std::shared_ptr<ContentInfo> record) {
  if (!record) throw std::invalid_argument("[ContentManager] RegisterContent - the record is null");
  // Lookups by type return the first match, so a second record of a type could not be reached. The
  // check runs before the insertion, so a refused record leaves the list unchanged.
  if (GetContentInfo(record->ContentType))
    throw std::logic_error("[ContentManager] Content type registered twice: " +
                           std::to_string(static_cast<int>(record->ContentType)));
  m_ContentList.push_back(std::move(record));
}

std::shared_ptr<ContentInfo> ContentManager::GetContentInfo(ContentType contentType) const {
  for (const auto& record : m_ContentList)
    if (record->ContentType == contentType) return record;
  return nullptr;
}

std::shared_ptr<ContentInfo> ContentManager::GetContentForQR(const std::string& code) const {
  for (const auto& record : m_ContentList)
    if (std::find(record->QRList.begin(), record->QRList.end(), code) != record->QRList.end()) return record;
  return nullptr;
}

ContentState ContentManager::GetState(ContentType contentType) {
  auto record = GetContentInfo(contentType);
  if (!record) return ContentState::Unavailable;
  // The inner call picks the overload that takes a record, which only computes; storing the result
  // is left to this one.
  record->State = GetState(*record);
  return record->State;
}

// FIXME: the server's version table is not read yet, so the state is the one of "no table in use": a
// shipped module is ready, a download-only one unavailable.
ContentState ContentManager::GetState(const ContentInfo& record) const {
  // AlwaysAvailable overrides the country check alone; the boot type below still decides, so a
  // Downloadable module with that flag stays Unavailable.
  if (!record.AlwaysAvailable && !record.AvailableForActiveCountry) return ContentState::Unavailable;
  switch (record.ContentBootType) {
    case ContentBootType::Static:
    case ContentBootType::Preloaded:
      return ContentState::Ready;
    case ContentBootType::Downloadable:
      return ContentState::Unavailable;
  }
  return ContentState::Unavailable;
}

std::shared_ptr<ContentInfo> ContentManager::RecordToOpen(ContentType contentType) const {
  // The registry comes first, so PlayRoomContentInfo is a fallback. It may still be null, and
  // OpenContent then throws as for an unknown type.
  if (auto record = GetContentInfo(contentType)) return record;
  // The play room's record lives beside the registry; the navigation store opens it by type too.
  if (contentType == ContentType::PlayRoom) return PlayRoomContentInfo;
  return nullptr;
}

void ContentManager::OpenContent(ContentType contentType, const std::string& sceneName,
                                 const std::string& /*screenLabel*/, const std::string& qrCode, std::any payload) {
  ContentManager* manager = Instance();
  std::shared_ptr<ContentInfo> record = manager ? manager->RecordToOpen(contentType) : nullptr;
  if (!record) throw std::runtime_error(kNotInitialized);
  record->ActivatedQR = qrCode;
  // The state is computed only while it is Unkown; a state already stored is used as it is until
  // GetState by type refreshes it.
  if (record->State == ContentState::Unkown) record->State = manager->GetState(*record);
  if (record->State != ContentState::Ready && record->State != ContentState::OutdatedAssetVersion) return;
  record->Payload = std::move(payload);
  if (record->RequiresPermission) {
    // FIXME: the device permission is asked through the app-service launcher, which opens the module 1 s
    // after the consent; until the launcher exists such a module does not open.
    engine::Log::Error("[ContentManager] OpenContent - no permission launcher to ask for the permission of content " +
                       std::to_string(static_cast<int>(contentType)));
    return;
  }
  const std::string scene = sceneName.empty() ? record->EntrySceneName : sceneName;
  record->ActivatedQR = qrCode;
  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenContent>(record, scene));
}

void ContentManager::PreloadContentResourceBundle() {
  std::shared_ptr<ContentInfo> record = AppNavigationStore::Instance().ActiveContent;
  // A bundle already held is kept, so repeated calls load it once. After a failed load the pointer
  // stays null and the next call tries again.
  if (!record || record->ResourceBundle || record->ResourcesBundleName.empty()) return;
  const std::string& folder = record->InStreamingAssets ? ContentStaticPath : ContentSavePath;
  // A failed load leaves none (the error is logged by the loader).
  record->ResourceBundle =
      engine::AssetBundle::LoadFromFile((std::filesystem::path(folder) / record->ResourcesBundleName).string());
}

void ContentManager::OnCountryChanged() {}

void ContentManager::CloseExternalContent(const std::string& gameData) {
  // The local pointer keeps the record alive while the dispatches below run, even if a handler
  // replaces the active content.
  if (std::shared_ptr<ContentInfo> record = AppNavigationStore::Instance().ActiveContent) {
    record->Payload.reset();
    record->ActivatedQR.clear();
    if (record->ResourceBundle) {
      record->ResourceBundle->Unload(true);
      // Dropping the pointer as well lets PreloadContentResourceBundle load the bundle again at
      // the next opening; it skips a record that still holds one.
      record->ResourceBundle.reset();
    }
    if (!gameData.empty())
      VTDispatcher::Instance().Dispatch(
          std::make_shared<VTUpdateContentGameData>(record->ContentType, gameData, record->IsDataSynced));
  } else if (!gameData.empty()) {
    engine::Log::Error("[ContentManager] CloseExternalContent - no active content record to keep the game data for");
  }
  // Sent last, so the game data goes out under the closing module's type before the navigation is
  // told to go back. It is sent even without an active record.
  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenPreviousContent>());
}

void ContentManager::OpenParentalDashboard(const std::string& url) {
  static const char* const kStateNames[] = {"Unkown", "Ready", "OutdatedAssetVersion", "LocalContentMissing",
                                            "Unavailable"};
  ContentManager* manager = Instance();
  // Refreshes the stored state, so OpenContent below sees the same value rather than an older one.
  // A missing manager counts as Unavailable and ends in the exception.
  const ContentState state = manager ? manager->GetState(ContentType::UserDashboard) : ContentState::Unavailable;
  if (state != ContentState::Ready) {
    const int index = static_cast<int>(state);
    throw std::runtime_error(std::string("UserDashboard Bundle was not properly initialized: ") +
                             (index >= 0 && index <= 4 ? kStateNames[index] : "Unkown"));
  }
  // The payload is a std::string inside the std::any, present even when the url is empty.
  OpenContent(ContentType::UserDashboard, {}, {}, {}, url);
}

}  // namespace vta
