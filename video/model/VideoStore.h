#pragma once
// The video channel's store: a component of the service's scene, VTStoreType VideoStore (6) on
// VTDispatcher. When it starts it reads the video service's context and opens either the channel grid
// (Catalog: six categories and a selected container of channels; progress saved per clip in
// "VideoDb.json") or one play list played straight (Service). It turns the grid's and the player's actions
// into events for the renderers and leaves the service through the context's exit callback, or without
// one by dispatching VTOpenPlayRoom.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "video/model/VideoContentDatabase.h"
#include "video/model/VideoServiceContext.h"

namespace engine {
class Texture;
}

namespace vta {

enum class VideoOpeningContext : int { Catalog = 0, Service = 1 };

// The picture of a category, by the category's English name.
struct VideoCategories {
  std::string Name;
  std::shared_ptr<engine::Texture> RenderTexture;
};

struct CategoriesScriptable {
  std::vector<VideoCategories> Categories;
};

class VideoStore : public Flux::FluxBaseComponentStore<VideoStore> {
 public:
  // The grid needs exactly this many categories.
  static constexpr size_t CatalogCategoryCount = 6;
  // A clip saved this far along starts again from the beginning.
  static constexpr float ResumeLimit = 0.95f;

  int FluxStoreID() const override;
  Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }
  void OnDispatch(Flux::ActionPtr action) override;
  void Start() override;

  // Leaves the service through the context's exit, or to the play room; only the first call acts.
  void SafeExitContent();
  // Shown when the service has nothing to play; the service closes after it.
  static constexpr const char* NothingToShowKey = "VIDEO_NOTHING_TO_SHOW";

  std::shared_ptr<VideoServiceContext> Context;
  std::shared_ptr<CatalogContainer> SelectedChannel;
  VideoContentDatabase Database;
  VideoOpeningContext CurrentContext = VideoOpeningContext::Catalog;
  int VideoDataIndex = 0;
  // Set in the scene.
  CategoriesScriptable VideoCategories;

  // Whether the opening task has ended (opened or left).
  bool Opened() const { return m_opened; }

 private:
  engine::Routine Open();
  void OpenCatalog();
  void OpenService(VideoPlayList playList);

  void TellNothingToShow();

  bool m_opened = false;
  bool m_exited = false;
};

}  // namespace vta
