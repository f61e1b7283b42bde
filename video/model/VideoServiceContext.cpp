/*
 * Wraps a catalog, a selected container and an exit callback in a context and hands it to the
 * app-service launcher.
 */
#include "video/model/VideoServiceContext.h"

#include "content/manager/AppServiceManager.h"

namespace vta {

void OpenVideoService(std::shared_ptr<VTVideosCatalog> catalog, std::shared_ptr<CatalogContainer> selected,
                      VideoServiceContext::ExitCallback onExit) {
  AppServiceManager* launcher = AppServiceManager::Instance();
  // Without a launcher nothing opens and onExit is not called.
  if (!launcher) return;
  auto context = std::make_shared<VideoServiceContext>(std::move(catalog), std::move(selected), std::move(onExit));
  launcher->OpenService(AppServiceType::VideoService, std::move(context), nullptr, true);
}

}  // namespace vta
