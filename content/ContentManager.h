#pragma once
// The content registry and module host: every request to open a module and every host-interface call goes
// through it. A component singleton kept across scene loads.
//
// FIXME: what the navigation needs is here so far: the registry's records with their lookups and states,
// opening a module by type and preloading its resources bundle, and closing the running module (which hands
// the app back to the previous content with VTOpenPreviousContent). Reading the descriptors and the saved
// record at start, the server's version table, downloads, the permission request before opening, the host
// operations and keeping game data handed back (VTUpdateContentGameData) come with the registry and the
// module host.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentState.h"
#include "content/ContentType.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace vta {

class ContentInfo;

class ContentManager : public ComponentSingleton<ContentManager> {
 public:
  static constexpr TemplateAttribute Template{"Templates/ContentManager"};

  // Download folder and shipped folder of the content bundles, each ending in "/".
  std::string ContentSavePath;
  std::string ContentStaticPath;
  // The play room's record; not in the registry and never saved.
  std::shared_ptr<ContentInfo> PlayRoomContentInfo;
  bool Initialized = false;

  // Adds a record to the registry under its type (registration order is kept). A type already registered
  // throws std::logic_error.
  void RegisterContent(std::shared_ptr<ContentInfo> record);
  // Registry lookup; null when the type is not registered.
  std::shared_ptr<ContentInfo> GetContentInfo(ContentType contentType) const;
  // The first registered module whose QR list holds `code`; null when none does.
  std::shared_ptr<ContentInfo> GetContentForQR(const std::string& code) const;
  // Computes the state of the registered module, stores it in its record and returns it; Unavailable for
  // a type that is not registered.
  ContentState GetState(ContentType contentType);
  // Computes the state of a record without storing it.
  ContentState GetState(const ContentInfo& record) const;

  // Opens a module: sets its QR code and payload and dispatches VTOpenContent for `sceneName` (its entry
  // scene when empty) when its state is Ready or OutdatedAssetVersion. A type that is neither registered
  // nor the play room throws std::runtime_error "[ContentManager] Tried to access non initialized content!".
  // `screenLabel` is not used.
  static void OpenContent(ContentType contentType, const std::string& sceneName, const std::string& screenLabel,
                          const std::string& qrCode, std::any payload);
  // Loads the active module's resources bundle when none is loaded yet and it names one.
  void PreloadContentResourceBundle();

  // The account's country changed (a sync of the user store): the version table is fetched again.
  //
  // FIXME: the server's version table is not read yet, so there is nothing to fetch again until the
  // registry reads it.
  void OnCountryChanged();

  // Closes the running content module, handing back `gameData` (empty: none).
  static void CloseExternalContent(const std::string& gameData);
  // Opens the parental dashboard with `url` (empty: its start page) as the module's payload. A dashboard
  // that is not Ready throws std::runtime_error "UserDashboard Bundle was not properly initialized: " and
  // the state's name.
  static void OpenParentalDashboard(const std::string& url = {});

 private:
  std::shared_ptr<ContentInfo> RecordToOpen(ContentType contentType) const;

  std::vector<std::shared_ptr<ContentInfo>> m_ContentList;  // registration order; one per type
};

}  // namespace vta
