#pragma once
// The app services (camera, video) and the record describing one.
//
// FIXME: the service contexts (IAppServiceContext and its camera and video forms) come with the app-service
// launcher; ServiceContext is held here untyped until then.

#include <any>
#include <memory>
#include <string>

#include "engine/ScreenOrientation.h"
#include "framework/VTExternal/RequestPermissionType.h"

namespace engine {
class AssetBundle;
}

namespace vta {

enum class AppServiceType : int { CamService = 0, VideoService = 1 };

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
  std::any ServiceContext;
  // Run time: the loaded resources bundle.
  std::shared_ptr<engine::AssetBundle> ResourceBundle;
};

}  // namespace vta
