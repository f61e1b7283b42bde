#pragma once
// The app services (camera, video) and the record describing one; the service list the launcher holds.

#include <memory>
#include <string>

#include "appbase/model/IAppServiceContext.h"
#include "engine/device/screen/ScreenOrientation.h"
#include "framework/Toolkit/containers/VTDictionary.h"
#include "framework/VTExternal/RequestPermissionType.h"

namespace engine {
class AssetBundle;
}

namespace vta {

enum class AppServiceType : int { CamService = 0, VideoService = 1 };

// "CamService", "VideoService"; the number itself for any other value.
inline std::string AppServiceTypeName(AppServiceType type) {
  switch (type) {
    case AppServiceType::CamService: return "CamService";
    case AppServiceType::VideoService: return "VideoService";
  }
  return std::to_string(static_cast<int>(type));
}

class AppServiceInfo {
 public:
  AppServiceType ServiceType = AppServiceType::CamService;
  // Asset bundle in the shipped folder holding the service's scene; empty when the scene is built in.
  std::string BundleName;
  // The service's resources bundle, loaded from the shipped folder.
  std::string ResourcesBundleName;
  // The scene to open; never empty for a real service.
  std::string SceneName;
  engine::ScreenOrientation ScreenOrientation = engine::ScreenOrientation::LandscapeLeft;
  bool RequiresPermission = false;
  VTExternal::RequestPermissionType DevicePermission = VTExternal::RequestPermissionType::Camera;
  // Analytics name of the service.
  std::string ViewName;
  // Run time: the context of the latest opening, read by the service when its scene starts.
  std::shared_ptr<IAppServiceContext> ServiceContext;
  // Run time: the loaded resources bundle.
  std::shared_ptr<engine::AssetBundle> ResourceBundle;

  // The descriptor as the shipped service list stores it.
  template <class V>
  void Fields(V& v) {
    v("_ServiceType", ServiceType);
    v("_BundleName", BundleName);
    v("_ResourcesBundleName", ResourcesBundleName);
    v("_SceneName", SceneName);
    v("_ScreenOrientation", ScreenOrientation);
    v("_RequiresPermission", RequiresPermission);
    v("_DevicePermission", DevicePermission);
    v("_ViewName", ViewName);
  }
};

class AppServiceDictionary : public VTDictionary<AppServiceType, std::shared_ptr<AppServiceInfo>> {};

// The service list: one descriptor per service.
class AppServiceDatabase {
 public:
  AppServiceDictionary m_Database;

  template <class V>
  void Fields(V& v) {
    v("_Database", m_Database);
  }
};

}  // namespace vta
