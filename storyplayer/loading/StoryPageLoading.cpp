/*
 * Loads and releases story resources as the navigation store changes state. A loader's refresh
 * checks the state, builds a load operation and starts a coroutine that waits for it. The
 * story-wide and page loaders dispatch an action to the store on success and only log a failure,
 * while the preloader never dispatches. The page loader also keeps the operation it replaced, and
 * the unloader releases that one's resources.
 */
#include "storyplayer/loading/StoryPageLoading.h"

#include "engine/core/Log.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/loading/StoryPlayerAssetBundleManager.h"
#include "storyplayer/loading/StoryPlayerResourceFetcher.h"
#include "storyplayer/navigation/StoryPlayerActions.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/pages/StoryRenderer.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/util/StoryPlayerLogger.h"

namespace vta {
namespace {

using State = StoryNavigationStore::State;

// The scene's font table; an empty one (every font missing) when none was set.
StorySharedFontCache& FontCache(std::shared_ptr<StorySharedFontCache>& cache) {
  if (!cache) cache = std::make_shared<StorySharedFontCache>();
  return *cache;
}

StoryNavigationStore& Store() { return *StoryNavigationStore::Instance(); }

}  // namespace

namespace {

// The first list comes in by value, so it can be extended here while its pictures stay in front of
// the further ones.
std::vector<StoryImageResource*> Followed(std::vector<StoryImageResource*> images,
                                          const std::vector<StoryImageResource*>& more) {
  images.insert(images.end(), more.begin(), more.end());
  return images;
}

}  // namespace

StoryPageLoadOperation::StoryPageLoadOperation(StoryPage& page, const StorySharedFontCache& fontCache, bool preload)
    : StoryPageLoadOperation(page, {}, fontCache, preload) {}

StoryPageLoadOperation::StoryPageLoadOperation(StoryPage& page, const std::vector<StoryImageResource*>& extraImages,
                                               const StorySharedFontCache& fontCache, bool preload)
    : StoryResourceCollectionLoadOperation(Followed(StoryPageUtils::GetImageResources(page), extraImages),
                                           StoryPageUtils::GetAudioResources(page),
                                           StoryPageUtils::GetFontResources(page), fontCache, preload) {}

StoryPageLoadOperation::StoryPageLoadOperation(const std::vector<StoryImageResource*>& images,
                                               const std::vector<StoryAudioResource*>& sounds,
                                               const std::vector<StoryFontResource>& fonts,
                                               const StorySharedFontCache& fontCache, bool preload)
    : StoryResourceCollectionLoadOperation(images, sounds, fonts, fontCache, preload) {}

void StoryPersistentResourcesLoader::Refresh(Flux::EventPtr) {
  StoryNavigationStore& store = Store();
  // A running operation blocks a second one, so repeated refreshes in the waiting state start a
  // single load.
  if (currentOperation || store.CurrentState != State::WaitingForRequiredResourcesToLoad || !store.CurrentStory) return;
  Story& story = *store.CurrentStory;
  if (StoryPlayerResourceFetcher* fetcher = ResourceFetcher.Get())
    fetcher->GlobalResourceVersion = story.ExportSettings.Version;
  currentOperation = std::make_shared<StoryResourceCollectionLoadOperation>(
      StoryUtilExtensions::GetPersistentImageResources(story), StoryUtilExtensions::GetPersistentAudioResources(story),
      StoryUtilExtensions::GetPersistentFontResources(story), FontCache(SharedFontCache), false);
  StartCoroutine(LoadTask(currentOperation));
}

engine::Routine StoryPersistentResourcesLoader::LoadTask(std::shared_ptr<StoryResourceCollectionLoadOperation> operation) {
  co_yield operation;
  // Cleared before the result is handled, so after a failure the next refresh in the waiting state
  // can start the load again.
  currentOperation.reset();
  if (operation->Success)
    StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_REQ_RES>());
  else
    engine::Log::Error("Failed to load required resources");
}

void StoryPageLoader::Refresh(Flux::EventPtr) {
  // A finished page operation stays in currentOperation, so a null test alone would block the
  // second page.
  if (currentOperation && !currentOperation->Finished()) return;
  StoryNavigationStore& store = Store();
  if (store.CurrentState != State::WaitingForFirstPageToLoad && store.CurrentState != State::Loading) return;
  if (!store.CurrentPage()) return;
  const bool firstLoad = store.CurrentState == State::WaitingForFirstPageToLoad;
  // The operation is made now, so a refresh before the task's first frame finds it running.
  StoryPage& page = store.CurrentStory->Pages[static_cast<size_t>(store.CurrentPageIndex)];
  StoryPlayerLogger::LogInfo("Loading page " + page.ToString());
  // Null before this loader's first load, in which case the unloader has nothing to release.
  LastLoadOperation = currentOperation;
  std::shared_ptr<StoryPageLoadOperation> custom;
  const auto& delegate = StoryPlayContext::Current().PageLoaderDelegate;
  // The delegate's operation is used only when it both returns true and sets a non-null pointer;
  // otherwise the page is loaded the normal way.
  if (delegate && delegate->UseCustomPageLoadOperation(page, FontCache(SharedFontCache), custom) && custom)
    currentOperation = custom;
  else
    currentOperation = std::make_shared<StoryPageLoadOperation>(page, FontCache(SharedFontCache), false);
  StartCoroutine(PageTask(store.CurrentStory, store.CurrentPageIndex, firstLoad));
}

// Holding the story by shared pointer keeps it alive over the waits, which the page reference
// needs even if the store moves to another story. The operation is copied for the same reason, as
// the member may be replaced.
engine::Routine StoryPageLoader::PageTask(std::shared_ptr<Story> story, int pageIndex, bool firstLoad) {
  std::shared_ptr<StoryPageLoadOperation> operation = currentOperation;
  StoryPage& page = story->Pages[static_cast<size_t>(pageIndex)];
  // Waits a frame even for an operation that is done at once, so the finish action is not
  // dispatched from inside the refresh that started this task.
  co_yield nullptr;
  while (!operation->IsDone()) co_yield nullptr;
  if (!operation->Success) {
    // The store stays in its loading state; its next refresh there loads the page again.
    StoryPlayerLogger::LogError("Failed to load page " + page.ToString());
    co_return;
  }
  StoryPlayerLogger::LogInfo("Finished loading page " + page.ToString());
  // For a debug export, names the resources that are still not loaded although the operation as a
  // whole succeeded.
  if (story->ExportSettings.Debug)
    for (StoryResource* resource : StoryPageUtils::GetAllResources(page))
      if (!resource->IsLoaded()) engine::Log::Error("Resource was marked as not loaded " + resource->ToString());
  // The flag was taken when the load began, so the action answers the state that asked for it.
  if (firstLoad)
    StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_FIRST_PAGE>());
  else
    StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_FINISH_LOAD_PAGE>());
}

void StoryPagePreloader::Refresh(Flux::EventPtr) {
  StoryNavigationStore& store = Store();
  // Many refreshes can find the store in the page state; m_started keeps the preload to a single
  // pass.
  if (m_started || !store.CurrentStory || store.CurrentState != State::Page) return;
  m_started = true;
  currenPreloadRoutine = StartCoroutine(PreloadTask(store.CurrentStory));
}

// Works through the pages one at a time: the next operation is made only when the current one is
// done, and a failed page is logged without stopping the rest. A story of three pages preloads
// indices 1 and 2.
engine::Routine StoryPagePreloader::PreloadTask(std::shared_ptr<Story> story) {
  // Page 0 is never preloaded, whatever page the story started on.
  for (size_t i = 1; i < story->Pages.size(); ++i) {
    StoryPage& page = story->Pages[i];
    StoryPlayerLogger::LogDebug("Preloading page " + page.ToString());
    std::shared_ptr<StoryPageLoadOperation> operation;
    const auto& delegate = StoryPlayContext::Current().PageLoaderDelegate;
    if (!delegate || !delegate->UseCustomPagePreloadOperation(page, FontCache(SharedFontCache), operation) || !operation)
      operation = std::make_shared<StoryPageLoadOperation>(page, FontCache(SharedFontCache), true);
    while (!operation->IsDone()) co_yield nullptr;
    if (operation->Success)
      StoryPlayerLogger::LogDebug("Finshed preloading page " + page.ToString());
    else
      StoryPlayerLogger::LogError("Failed to preload page " + page.ToString());
  }
}

void StoryPageUnloader::Refresh(Flux::EventPtr refreshEvent) {
  // Other store events do not mean that a page was left, so they release nothing.
  if (!Flux::Is<PageChanged>(refreshEvent) && !Flux::Is<PageRefreshed>(refreshEvent)) return;
  if (!Store().PreviousPage()) return;
  // The page left is the one loaded before the page now shown; taken now, so that a later page change
  // while this release waits cannot make it release another page.
  StoryPageLoader* loader = PageLoader.Get();
  if (loader && loader->LastLoadOperation) StartCoroutine(UnloadTask(loader->LastLoadOperation));
}

bool StoryPageUnloader::LoadingScreenFullyVisible() const {
  const vta::StoryRenderer* renderer = StoryRenderer.Get();
  // A missing renderer counts as covered; otherwise the release would wait forever in a scene
  // without one.
  return !renderer || renderer->IsLoadingScreenFullyVisible();
}

engine::Routine StoryPageUnloader::UnloadTask(std::shared_ptr<StoryPageLoadOperation> operation) {
  while (!LoadingScreenFullyVisible()) co_yield nullptr;
  // Fetched after the wait, because the manager may have gone in the meantime.
  vta::StoryPlayerAssetBundleManager* manager = StoryPlayerAssetBundleManager.Get();
  if (!manager) co_return;
  // Gives back one bundle use per listed resource. The resource itself is unloaded only when the
  // manager no longer has an entry for its URL: with two uses the count drops to 1, the entry
  // stays and so does the resource, which keeps things shared with the new page in memory.
  for (StoryResource* resource : operation->LoadedResources) {
    if (!resource) continue;
    manager->UnloadAssetBundle(resource->URL);
    if (!manager->IsAssetBundleLoaded(resource->URL)) resource->Unload();
  }
}

}  // namespace vta
