/*
 * Passes picture and sound requests on to the bundle manager and keeps track of which fetcher
 * answers them. Awake puts a fetcher into a shared slot, callers read it through the provider, and
 * OnDestroy empties it again. Each request first resolves the manager; without one it ends in the
 * failure callback and no load starts. GlobalResourceVersion is read at the moment of the call, so
 * a later change affects only later requests.
 */
#include "storyplayer/loading/StoryPlayerResourceFetcher.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineState.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "storyplayer/loading/StoryPlayerAssetBundleManager.h"

namespace vta {
namespace {

struct FetcherSlot {
  // A plain pointer that owns nothing: the fetcher has to clear it before it goes away, which
  // OnDestroy does. Null means that no fetcher is current.
  IStoryPlayerResourceFetcher* fetcher = nullptr;
};

FetcherSlot& Slot() { return engine::EngineState<FetcherSlot>(); }

}  // namespace

IStoryPlayerResourceFetcher* StoryPlayerResourceFetcherProvider::ResourceFetcher() { return Slot().fetcher; }

void StoryPlayerResourceFetcherProvider::SetResourceFetcher(IStoryPlayerResourceFetcher* fetcher) {
  Slot().fetcher = fetcher;
}

// The last fetcher to wake wins, since it overwrites whatever the slot held.
void StoryPlayerResourceFetcher::Awake() { StoryPlayerResourceFetcherProvider::SetResourceFetcher(this); }

void StoryPlayerResourceFetcher::OnDestroy() {
  // If fetcher B woke while A was still current, the slot already points to B when A is destroyed.
  // Clearing it without this test would leave the load operations without a fetcher although B is
  // alive.
  if (StoryPlayerResourceFetcherProvider::ResourceFetcher() == this)
    StoryPlayerResourceFetcherProvider::SetResourceFetcher(nullptr);
}

vta::StoryPlayerAssetBundleManager* StoryPlayerResourceFetcher::Manager(const FailureCallback& onFailure) const {
  // Inside the class the member hides the type of the same name, so the type needs its vta::
  // prefix here.
  vta::StoryPlayerAssetBundleManager* manager = StoryPlayerAssetBundleManager.Get();
  if (!manager && onFailure) onFailure("The story scene has no asset bundle manager");
  return manager;
}

void StoryPlayerResourceFetcher::PreloadSound(const std::string& url, SuccessCallback onSuccess,
                                              FailureCallback onFailure) {
  // Manager only borrows the callback, and the moves happen after it has returned a manager.
  // Moving `onFailure` any earlier would leave nothing to report a missing manager to.
  if (auto* manager = Manager(onFailure))
    manager->PreloadAssetBundle(url, GlobalResourceVersion, std::move(onSuccess), std::move(onFailure));
}

void StoryPlayerResourceFetcher::PreloadImage(const std::string& url, SuccessCallback onSuccess,
                                              FailureCallback onFailure) {
  if (auto* manager = Manager(onFailure))
    manager->PreloadAssetBundle(url, GlobalResourceVersion, std::move(onSuccess), std::move(onFailure));
}

void StoryPlayerResourceFetcher::LoadSound(const std::string& url, const std::string& assetName,
                                           const std::string& objectNameInsideAsset,
                                           std::function<void(std::shared_ptr<engine::AudioClip>)> onSuccess,
                                           FailureCallback onFailure) {
  if (auto* manager = Manager(onFailure))
    manager->LoadObjectFromAssetBundle<engine::AudioClip>(url, assetName, objectNameInsideAsset, GlobalResourceVersion,
                                                          std::move(onSuccess), std::move(onFailure));
}

void StoryPlayerResourceFetcher::LoadImageAsSprite(const std::string& url, const std::string& assetName,
                                                   const std::string& objectNameInsideAsset,
                                                   std::function<void(std::shared_ptr<engine::Sprite>)> onSuccess,
                                                   FailureCallback onFailure) {
  if (auto* manager = Manager(onFailure))
    manager->LoadObjectFromAssetBundle<engine::Sprite>(url, assetName, objectNameInsideAsset, GlobalResourceVersion,
                                                       std::move(onSuccess), std::move(onFailure));
}

void StoryPlayerResourceFetcher::LoadImageAsTexture(const std::string& url, const std::string& assetName,
                                                    std::function<void(std::shared_ptr<engine::Texture2D>)> onSuccess,
                                                    FailureCallback onFailure) {
  // The empty object name asks for the asset's first texture.
  if (auto* manager = Manager(onFailure))
    manager->LoadObjectFromAssetBundle<engine::Texture2D>(url, assetName, "", GlobalResourceVersion,
                                                          std::move(onSuccess), std::move(onFailure));
}

void StoryPlayerResourceFetcher::LoadImagesAsSprites(
    const std::string& url, const std::string& assetName, const std::vector<std::string>& spriteNamesInsideTexture,
    std::function<void(std::vector<std::shared_ptr<engine::Sprite>>)> onSuccess, FailureCallback onFailure) {
  // An empty name list yields one sprite, not the whole sheet. The use of the bundle taken here is
  // given back through the manager's UnloadAssetBundle, not by this class.
  if (auto* manager = Manager(onFailure))
    manager->LoadObjectsFromAssetBundle<engine::Sprite>(url, assetName, spriteNamesInsideTexture, GlobalResourceVersion,
                                                        std::move(onSuccess), std::move(onFailure));
}

}  // namespace vta
