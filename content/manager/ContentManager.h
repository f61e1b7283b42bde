#pragma once
// The content registry and module host. A component singleton kept across scene loads, built from
// "Templates/ContentManager" (set up with the shipped descriptors, see StaticContentDatabase).
//
// The registry knows every content module: how it is delivered, where its bundles lie, which asset version
// is installed (saved as "ContentData" in the folder "ContentManager"), whether it may open in the user's
// country and whether the server has a newer build (its version table, fetched at start and after a
// country change). Module states are computed on demand; a module's newer build is downloaded when the play
// room asks for it.
//
// As module host it fills the host interface (VTExternal::VTExternalInterface) at start, opens modules
// with their payload and QR code, hands them their context, lends them their resources bundle and takes
// them back when they close.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appbase/model/ContentCountries.h"
#include "appbase/model/ContentState.h"
#include "framework/App/ContentType.h"
#include "appbase/model/IslandType.h"
#include "appbase/model/RemoteContent.h"
#include "appbase/model/StaticContentDatabase.h"
#include "appbase/model/StaticContentInfo.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "framework/Toolkit/ComponentSingleton.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace engine {
class TemplateRegistry;
class WebRequest;
}  // namespace engine

namespace vta {

class AppServiceInfo;
class ContentInfo;
class ContentPersistedData;
class StoryPlayerParams;
class SvSurpriseState;

class ContentManager : public ComponentSingleton<ContentManager> {
 public:
  static constexpr TemplateAttribute Template{"Templates/ContentManager"};
  // Folder and name of the saved record.
  static constexpr const char* FolderName = "ContentManager";
  static constexpr const char* FileName = "ContentData";
  static constexpr const char* NotInitializedError = "[ContentManager] Tried to access non initialized content!";
  // A module download needs more device memory than this (MB).
  static constexpr int MinimumDownloadMemoryMB = 512;

  // The template: an object holding the manager set up with the shipped descriptors.
  static void RegisterTemplate(engine::TemplateRegistry& templates);

  ContentManager();
  ~ContentManager() override;

  // Download folder and shipped folder of the content bundles, each ending in "/".
  std::string ContentSavePath;
  std::string ContentStaticPath;
  // The play room's record; not in the registry and never saved.
  std::shared_ptr<ContentInfo> PlayRoomContentInfo;
  // True once StartManager has finished.
  bool Initialized = false;

  // Set up by the template.
  StaticContentInfo m_PlayRoomInfo;
  StaticContentDatabase m_ContentDB;
  ContentCountries m_CountryList;

  void Initialize() override;
  void OnDestroy() override;

  // ---- registry ----
  // Start-up of the registry: folders, the play room's record, the saved record merged with the
  // descriptors, clean-up of stale files, the version-table fetch (not awaited) and the host interface.
  // A repeated content id or type among the descriptors throws std::logic_error.
  void StartManager();

  // Adds a record to the registry under its type (registration order is kept). A type already registered
  // throws std::logic_error.
  void RegisterContent(std::shared_ptr<ContentInfo> record);
  // Every record of the installed table.
  std::vector<std::shared_ptr<ContentInfo>> InstalledContent() const;
  // Registry lookup; null when the type is not registered.
  std::shared_ptr<ContentInfo> GetContentInfo(ContentType contentType) const;
  // Installed-table lookup; null when the id is not there.
  std::shared_ptr<ContentInfo> GetContentInfoByID(int contentID) const;
  // Computes the state of the registered module, stores it in its record and returns it; Unavailable for
  // a type that is not registered.
  ContentState GetState(ContentType contentType);
  // Computes the state of a record without storing it.
  ContentState GetState(const ContentInfo& record) const;
  // persistent-data path + "/ContentManager/" + the type's name + "/".
  static std::string GetPersistentDir(ContentType contentType);
  // The first registered module whose QR list holds `code` (letter case ignored); null when none does.
  std::shared_ptr<ContentInfo> GetContentForQR(const std::string& code) const;
  std::optional<ContentType> GetTypeForQR(const std::string& code) const;
  bool IsContentQR(const std::string& code) const;
  // "_FocusedContent" of the saved version table; 0 when there is none.
  int GetFocusedContent() const;
  // A version table is in use.
  bool RemoteContentUpdated() const;
  // The table's build for the module's id and code version; none when there is no such build.
  std::optional<RemoteContentVersionItem> GetRemoteVersionItem(const ContentInfo& record) const;
  const ContentCountries& CountryList() const { return m_CountryList; }

  // Downloads the module's current build over its installed copy (only while its stored state is
  // OutdatedAssetVersion or LocalContentMissing). An unregistered type throws std::runtime_error.
  void UpdateContent(ContentType contentType, std::function<void()> onComplete, std::function<void()> onFail,
                     std::function<void()> onCancel, std::function<void(float)> onProgress);
  // Asks a running download of that module to stop (nothing when none was ever started).
  void CancelUpdate(ContentType contentType);
  // Deletes the module's main and resources bundles and their manifests from the download folder.
  void DeleteDownloadedContents(const std::string& bundleName);
  // The account's country changed: the version table is fetched again.
  void OnCountryChanged();

  // ---- module host ----
  // Opens a module: sets its QR code and payload and dispatches VTOpenContent for `sceneName` (its entry
  // scene when empty) when its state is Ready or OutdatedAssetVersion; a module that needs a device
  // permission opens 1 s after the consent. A type that is neither registered nor the play room throws
  // std::runtime_error NotInitializedError. `screenLabel` is not used.
  static void OpenContent(ContentType contentType, const std::string& sceneName, const std::string& screenLabel,
                          const std::string& qrCode, std::any payload);
  // The fixed openers open their module only when it is Ready and otherwise throw std::runtime_error with
  // their prefix and the state's name.
  static void OpenSurpriseland(std::shared_ptr<SvSurpriseState> scanResult);
  // Whether this build holds the module's entry scene (a module that is not built yet has none), so a
  // button can say so instead of opening an empty screen.
  static bool ModuleIsPresent(ContentType contentType);
  // Tells the child that a module is not in this build ("CONTENT_NOT_AVAILABLE") and logs which one.
  static void TellModuleNotAvailable(const std::string& what, const std::string& asker);
  static void OpenSurpriseland(IslandType island);
  // Opens the parental dashboard with `url` (empty: its start page) as the module's payload.
  static void OpenParentalDashboard(const std::string& url = {});
  static void OpenAvatarGallery(std::any payload);
  // Null parameters throw std::invalid_argument "StoryPlayer StoryPlayerParams cannot be null".
  static void OpenStoryPlayer(std::shared_ptr<StoryPlayerParams> params);
  // The payload the module was opened with (empty when none or not registered).
  std::any GetPayload(ContentType contentType) const;
  // Loads the active module's resources bundle when none is loaded yet and it names one.
  void PreloadContentResourceBundle();
  // The content module and the app service the navigation shows now; null when there is none.
  static std::shared_ptr<ContentInfo> ActiveContent();
  static std::shared_ptr<AppServiceInfo> ActiveService();
  // A resource of the open app service's resources bundle; none when there is no service, bundle or asset.
  VTExternal::HostObject LoadServiceResource(const std::string& name);
  // Closes the running content module, handing back `gameData` (empty: none).
  static void CloseExternalContent(const std::string& gameData);

  // ---- host operations (what the host interface's fields call) ----
  static void UseStars(int amount, const std::string& reason);
  static void AddStars(int amount, const std::string& reason);
  static int GetStars();
  // The context of the active module; std::runtime_error "[ContentManager] GetAppContext - Current context
  // is null" when no module is active.
  VTExternal::VTAppContextData GetAppContext() const;
  static void TrackAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label,
                                  std::optional<int> value);
  static void TrackAnalyticsScreen(const std::string& screenName);
  static void OpenScene(const std::string& sceneName, std::function<void()> onFinish, bool hideTransisitionAnimation);
  // The content whose scene runs now, as the navigator above knows it (it supplies this at its start):
  // a scene a module asks for names the content asking.
  static inline std::function<std::shared_ptr<ContentInfo>()> LoadedContent;
  static void ClearMemory();
  static std::string GetLocalizedString(const std::string& key, const std::string& languageCode);
  // A named asset of the active module's resources bundle (loaded on first use); none when there is no
  // active module, no bundle or no such asset.
  VTExternal::HostObject LoadResource(const std::string& resourceName);
  // The same as a frame task; `onLoaded` receives the asset or none.
  void LoadResourceAsync(const std::string& resourceName, std::function<void(VTExternal::HostObject)> onLoaded);
  static void DownloadResource(const std::string& url, VTExternal::ResourceType type,
                               VTExternal::ResourceCallback onResource, VTExternal::FailureCallback onFailure,
                               VTExternal::ProgressCallback onProgress);
  // On: shows the transition curtain, answering whether it shows; off: asks it to hide, answering whether it
  // no longer shows.
  static bool ToggleTransitionHandler(bool on);
  static void OpenPlanet();
  static void OpenRetiredModule();
  static void SaveImageToGalley(const std::string& imagePath);
  static std::string GetAlbumStoragePath(const std::string& albumName);
  static void OpenDrawingMode(VTExternal::DrawingCategory category, const std::string& drawingName);
  // Hands back the active module's game data without closing it (nothing for empty data).
  static void UpdateContentGameData(const std::string& gameData);
  static void SetLiteralText(VTExternal::TextElement* textElement, const std::string& text);

  // How a download reaches its bundle; a test may replace it. Default: engine::WebRequest::Get.
  std::function<std::shared_ptr<engine::WebRequest>(const std::string& url)> CreateDownload;

 private:
  friend class ContentManagerTestAccess;

  std::shared_ptr<ContentInfo> RecordToOpen(ContentType contentType) const;
  void InitializeRecord(ContentInfo& record, std::shared_ptr<const StaticContentInfo> descriptor,
                        const std::string& dirPath);
  std::shared_ptr<ContentInfo> MakeRecord(std::shared_ptr<const StaticContentInfo> descriptor,
                                          const std::string& dirPath);
  void ClearOldContent();
  void SaveData();
  engine::Routine GetRemoteContentInfo();
  void RecordRemoteTable(const RemoteContent& table);
  void RefreshAvailability(const std::vector<int>* list);
  std::string CurrentCountryID() const;
  void SetupExternalInterface();
  engine::Routine DownloadContent(std::string url, std::string target, ContentType contentType,
                                  std::function<void()> onComplete, std::function<void()> onFail,
                                  std::function<void()> onCancel, std::function<void(float)> onProgress);
  engine::Routine LoadResourceAsyncRoutine(std::string resourceName,
                                           std::function<void(VTExternal::HostObject)> onLoaded);
  engine::Routine OpenAfterPermission(std::shared_ptr<ContentInfo> record, std::string sceneName, std::string qrCode);
  engine::Routine RaiseDragThreshold();
  static void DispatchOpen(const std::shared_ptr<ContentInfo>& record, const std::string& sceneName,
                           const std::string& qrCode);
  static void OpenFixed(ContentType contentType, const char* errorPrefix, std::any payload, const std::string& qrCode);

  std::vector<std::shared_ptr<ContentInfo>> m_ContentList;  // registration order; one per type
  std::unique_ptr<ContentPersistedData> m_PersistedData;
  std::unique_ptr<RemoteContent> m_RemoteContentVersions;  // the table in use; none until the first fetch ends
  std::unique_ptr<std::map<ContentType, bool>> m_CancelDownload;  // made by the first download
  engine::Connection m_sceneLoaded;
};

// The name of a state ("Ready", ...), as the openers' errors show it.
const char* ContentStateName(ContentState state);
// The name of a content type ("PlayRoom", ...), which is also the name of its data folder.
const char* ContentTypeName(ContentType contentType);

}  // namespace vta
