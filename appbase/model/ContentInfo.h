#pragma once
// The run-time record of one content module: what its descriptor says, where its bundles lie, its state and
// what it was opened with. Records are shared: the registry, the navigation store's breadcrumb and the
// actions hold the same object, so two records are the same content when they are the same object.
// Only the asset version is saved (as "_AssetVersion"); everything else is taken from the descriptor at
// every start.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "appbase/model/ContentBootType.h"
#include "appbase/model/ContentState.h"
#include "framework/App/ContentType.h"
#include "engine/device/screen/ScreenOrientation.h"
#include "framework/VTExternal/RequestPermissionType.h"

namespace engine {
class AssetBundle;
}

namespace vta {

class StaticContentInfo;

class ContentInfo {
 public:
  // Asset version of the installed copy; the only field that is saved.
  int m_AssetVersion = 0;
  int AssetVersion() const { return m_AssetVersion; }
  void SetAssetVersion(int version) { m_AssetVersion = version; }

  int ContentID = 0;
  vta::ContentType ContentType = vta::ContentType::PlayRoom;
  vta::ContentBootType ContentBootType = vta::ContentBootType::Static;
  // File name of the main asset bundle; empty when the scene is built into the app.
  std::string BundleName;
  // File name of the resources bundle; may be empty.
  std::string ResourcesBundleName;
  // The scene opened when no other scene is named.
  std::string EntrySceneName;
  std::string AnalyticsScreenName;
  // The resources bundle once loaded; unloaded when the module closes.
  std::shared_ptr<engine::AssetBundle> ResourceBundle;
  engine::ScreenOrientation ScreenOrientation = engine::ScreenOrientation::LandscapeLeft;
  bool RequiresPermission = false;
  VTExternal::RequestPermissionType DevicePermission = VTExternal::RequestPermissionType::Camera;
  // QR codes that open this module.
  std::vector<std::string> QRList;
  int CodeVersion = 0;
  bool CanUpdate = false;
  // Available in every country.
  bool AlwaysAvailable = false;
  // The transition curtain stays up after the scene opens; the module hides it itself.
  bool LoadingPersistsOnStart = false;
  // The QR code that opened the module, if any.
  std::string ActivatedQR;
  // Full path of the main bundle in use.
  std::string FilePath;
  // The module's data folder.
  std::string DirPath;
  // True: the bundles are read from the shipped folder; false: from the download folder.
  bool InStreamingAssets = false;
  // The descriptor the record was built from (none for a record filled by hand).
  std::shared_ptr<const vta::StaticContentInfo> StaticContentInfo;
  // Last computed state; not saved.
  ContentState State = ContentState::Unkown;
  // What the module was opened with (a web address, a scan result, ...); cleared when it closes.
  std::any Payload;
  // Set by the availability refresh; false until the first one.
  bool AvailableForActiveCountry = false;
  // The module's game data is synchronised with the server.
  bool IsDataSynced = false;
  // A scanned code handed back to this module skips the already-used check and is not recorded.
  bool AlwaysSendQR = false;

  template <class V>
  void Fields(V& v) {
    v("_AssetVersion", m_AssetVersion);
  }
};

}  // namespace vta
