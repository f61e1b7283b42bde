#pragma once
// The shipped description of one content module: its id, delivery, bundles, entry scene and the facts the
// host needs to open it. The app's descriptors are read from "Content/ContentDatabase.json" in the shipped
// data (see StaticContentDatabase); the JSON keys are the field names below.

#include <string>
#include <vector>

#include "appbase/model/IContentInfo.h"

namespace vta {

class StaticContentInfo : public IContentInfo {
 public:
  int m_ContentID = 0;
  vta::ContentType m_ContentType = vta::ContentType::PlayRoom;
  vta::ContentBootType m_ContentBootType = vta::ContentBootType::Static;
  // Main asset bundle file; empty when the scene is built into the app.
  std::string m_BundleName;
  // Resources bundle file; may be empty.
  std::string m_ResourcesBundleName;
  std::string m_EntrySceneName;
  std::string m_AnalyticsScreenName;
  engine::ScreenOrientation m_ScreenOrientation = engine::ScreenOrientation::LandscapeLeft;
  bool m_RequiresPermission = false;
  VTExternal::RequestPermissionType m_DevicePermission = VTExternal::RequestPermissionType::Camera;
  std::vector<std::string> m_QRList;
  // Code version of the module built into this app; selects the server's version entry.
  int m_CodeVersion = 0;
  // Asset version of the copy that ships with the app.
  int m_AssetVersion = 0;
  bool m_CanUpdate = false;
  bool m_AlwaysAvailable = false;
  bool m_LoadingPersistsOnStart = false;
  bool m_IsDataSynced = false;
  bool m_AlwaysSendQR = false;

  int ContentID() const override { return m_ContentID; }
  vta::ContentType ContentType() const override { return m_ContentType; }
  vta::ContentBootType ContentBootType() const override { return m_ContentBootType; }
  const std::string& BundleName() const override { return m_BundleName; }
  const std::string& ResourcesBundleName() const { return m_ResourcesBundleName; }
  const std::string& EntrySceneName() const override { return m_EntrySceneName; }
  const std::string& AnalyticsScreenName() const override { return m_AnalyticsScreenName; }
  engine::ScreenOrientation ScreenOrientation() const override { return m_ScreenOrientation; }
  bool RequiresPermission() const override { return m_RequiresPermission; }
  VTExternal::RequestPermissionType DevicePermission() const override { return m_DevicePermission; }
  const std::vector<std::string>& QRList() const override { return m_QRList; }
  int CodeVersion() const override { return m_CodeVersion; }
  int AssetVersion() const override { return m_AssetVersion; }
  bool CanUpdate() const override { return m_CanUpdate; }
  bool AlwaysAvailable() const override { return m_AlwaysAvailable; }
  bool LoadingPersistsOnStart() const override { return m_LoadingPersistsOnStart; }
  bool IsDataSynced() const { return m_IsDataSynced; }
  bool AlwaysSendQR() const { return m_AlwaysSendQR; }

  template <class V>
  void Fields(V& v) {
    v("_ContentID", m_ContentID);
    v("_ContentType", m_ContentType);
    v("_ContentBootType", m_ContentBootType);
    v("_BundleName", m_BundleName);
    v("_ResourcesBundleName", m_ResourcesBundleName);
    v("_EntrySceneName", m_EntrySceneName);
    v("_AnalyticsScreenName", m_AnalyticsScreenName);
    v("_ScreenOrientation", m_ScreenOrientation);
    v("_RequiresPermission", m_RequiresPermission);
    v("_DevicePermission", m_DevicePermission);
    v("_QRList", m_QRList);
    v("_CodeVersion", m_CodeVersion);
    v("_AssetVersion", m_AssetVersion);
    v("_CanUpdate", m_CanUpdate);
    v("_AlwaysAvailable", m_AlwaysAvailable);
    v("_LoadingPersistsOnStart", m_LoadingPersistsOnStart);
    v("_IsDataSynced", m_IsDataSynced);
    v("_AlwaysSendQR", m_AlwaysSendQR);
  }
};

}  // namespace vta
