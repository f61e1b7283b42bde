#pragma once
// The app services (camera, video) and the record describing one, as the navigation actions carry it.
//
// FIXME: only the service and its scene so far; the app-service launcher completes the record (bundles,
// orientation, permission, context, ...) in this file.

#include <string>

namespace vta {

enum class AppServiceType : int { CamService = 0, VideoService = 1 };

class AppServiceInfo {
 public:
  AppServiceType ServiceType = AppServiceType::CamService;
  // The scene to open; never empty for a real service.
  std::string SceneName;
};

}  // namespace vta
