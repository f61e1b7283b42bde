#pragma once
// Which resources are in memory when. Four observers of the navigation store in the story scene: the
// story-wide loader loads what every page needs before the first page, the page loader loads the page
// being entered, the preloader downloads the other pages' bundles once the first page is shown, and the
// unloader releases the previous page's uses once the loading screen hides the change. The loaders tell
// the store that loading finished through the navigation actions.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storyplayer/loading/StoryResourceLoading.h"
#include "storyplayer/navigation/StoryNavigationStore.h"

namespace vta {

class StoryPlayerAssetBundleManager;
class StoryPlayerResourceFetcher;
class StoryRenderer;

// The resources of one page (its pictures, sounds and fonts, and a game page's record's), or
// explicit lists of them.
class StoryPageLoadOperation : public StoryResourceCollectionLoadOperation {
 public:
  StoryPageLoadOperation(StoryPage& page, const StorySharedFontCache& fontCache, bool preload);
  // The page's own lists with further pictures after its own (a create-your-own story's choices).
  StoryPageLoadOperation(StoryPage& page, const std::vector<StoryImageResource*>& extraImages,
                         const StorySharedFontCache& fontCache, bool preload);
  StoryPageLoadOperation(const std::vector<StoryImageResource*>& images, const std::vector<StoryAudioResource*>& sounds,
                         const std::vector<StoryFontResource>& fonts, const StorySharedFontCache& fontCache,
                         bool preload);
};

// What the unloader waits for: the loading screen fully covering the page (the story renderer's).
class IStoryLoadingScreenState {
 public:
  virtual ~IStoryLoadingScreenState() = default;
  virtual bool IsLoadingScreenFullyVisible() const = 0;
};

class StoryPersistentResourcesLoader : public Flux::FluxStoreRenderer<StoryNavigationStore> {
 public:
  std::shared_ptr<StorySharedFontCache> SharedFontCache;
  engine::Ref<StoryPlayerResourceFetcher> ResourceFetcher;
  std::shared_ptr<StoryResourceCollectionLoadOperation> currentOperation;

  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  engine::Routine LoadTask(std::shared_ptr<StoryResourceCollectionLoadOperation> operation);
};

class StoryPageLoader : public Flux::FluxStoreRenderer<StoryNavigationStore> {
 public:
  std::shared_ptr<StorySharedFontCache> SharedFontCache;
  // The page being or last loaded, and the one before it (which the unloader releases).
  std::shared_ptr<StoryPageLoadOperation> currentOperation;
  std::shared_ptr<StoryPageLoadOperation> LastLoadOperation;

  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  engine::Routine PageTask(std::shared_ptr<Story> story, int pageIndex, bool firstLoad);
};

class StoryPagePreloader : public Flux::FluxStoreRenderer<StoryNavigationStore> {
 public:
  std::shared_ptr<StorySharedFontCache> SharedFontCache;
  engine::TaskHandle currenPreloadRoutine;

  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  engine::Routine PreloadTask(std::shared_ptr<Story> story);
  bool m_started = false;
};

class StoryPageUnloader : public Flux::FluxStoreRenderer<StoryNavigationStore> {
 public:
  // The release waits until its loading screen is fully visible; without a renderer it is not delayed.
  engine::Ref<vta::StoryRenderer> StoryRenderer;
  engine::Ref<StoryPageLoader> PageLoader;
  engine::Ref<vta::StoryPlayerAssetBundleManager> StoryPlayerAssetBundleManager;

  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  engine::Routine UnloadTask(std::shared_ptr<StoryPageLoadOperation> operation);
  bool LoadingScreenFullyVisible() const;
};

}  // namespace vta
