#pragma once
// How the video service is opened: on the video channel's catalog with a channel selected, or on a play
// list of its own.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "appbase/model/IAppServiceContext.h"
#include "content/manager/VTContentCatalog.h"
#include "video/model/VTVideosCatalog.h"
#include "video/model/VideoItem.h"

namespace vta {

class VideoServiceContext : public IAppServiceContext {
 public:
  using ExitCallback = std::function<void()>;

  VideoServiceContext(std::shared_ptr<VTVideosCatalog> videoCatalog, std::shared_ptr<CatalogContainer> selectedContainer,
                      ExitCallback onExit)
      : VideoCatalog(std::move(videoCatalog)), SelectedContainer(std::move(selectedContainer)), OnExit(std::move(onExit)) {}
  VideoServiceContext(VideoPlayList videoList, ExitCallback onExit)
      : VideoList(std::move(videoList)), OnExit(std::move(onExit)) {}

  std::shared_ptr<VTVideosCatalog> VideoCatalog;
  std::shared_ptr<CatalogContainer> SelectedContainer;
  VideoPlayList VideoList;
  ExitCallback OnExit;
};

// Opens the video service on the channel's catalog with `selected` shown, through the app-service
// launcher (after the storage permission); `onExit` runs when the child leaves it.
void OpenVideoService(std::shared_ptr<VTVideosCatalog> catalog, std::shared_ptr<CatalogContainer> selected,
                      VideoServiceContext::ExitCallback onExit);

}  // namespace vta
