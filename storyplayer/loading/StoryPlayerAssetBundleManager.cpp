/*
 * Downloads asset bundles and hands out the objects inside, with one map entry per URL for the
 * bundle, its download and a use count. Requests for the same URL share a download, and their
 * tasks poll its Done and Failed flags. An object load counts a use once the bundle is there;
 * UnloadAssetBundle takes one back and at zero drops the entry. A preload counts no use. Tasks
 * look the entry up again after waiting for a download, since it may have been erased or replaced
 * meanwhile.
 */
#include "storyplayer/loading/StoryPlayerAssetBundleManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/device/system/Application.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/AssetBundleObjects.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/net/AssetBundleDownload.h"
#include "engine/util/TextCase.h"
#include "storyplayer/util/StoryPlayerLogger.h"

namespace vta {
namespace {

// WebGL, and file addresses on Android, take the plain request, where the version plays no part;
// the rest go through the cache with their version.
std::shared_ptr<engine::AssetBundleDownload> StartEngineDownload(const std::string& url, int version) {
  const bool plain = engine::Application::Platform() == engine::RuntimePlatform::WebGLPlayer ||
                     (engine::Application::Platform() == engine::RuntimePlatform::Android &&
                      engine::TextCase::StartsWithIgnoreCase(url, "file://"));
  if (plain) return engine::AssetBundleDownload::Get(url);
  return engine::AssetBundleDownload::GetCached(url, static_cast<uint32_t>(version));
}

// A local bundle is read only from the app's own folders: its data, its cache and what it ships.
bool IsAllowedAddress(const std::string& url) {
  if (!engine::TextCase::StartsWithIgnoreCase(url, "file://")) return true;
  const std::string path = url.substr(7);
  for (const std::string& folder : {engine::Application::PersistentDataPath(), engine::Application::TemporaryCachePath(),
                                    engine::Application::StreamingAssetsPath(), engine::Resources::Root()})
    if (!folder.empty() && engine::Files::ResolvesInside(folder, path)) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

}  // namespace

// When set, a preload succeeds at once, unloading does nothing and any URL counts as loaded.
bool StoryPlayerAssetBundleManager::SimulateEditorLoad = false;

// Gives the caller the download shared by this URL. One that is running or has succeeded is joined
// and keeps the version it was started with. A missing entry, a failed download or one cleared by
// CloseUnusedBundle leads to a new download.
std::shared_ptr<StoryPlayerAssetBundleManager::Download> StoryPlayerAssetBundleManager::StartOrJoinDownload(
    const std::string& url, int version) {
  auto found = AssetBundleRefMap.find(url);
  if (found != AssetBundleRefMap.end() && found->second.CurrentDownload && !found->second.CurrentDownload->Failed) {
    return found->second.CurrentDownload;
  }
  // A new entry, or a new attempt for an entry whose download failed (its uses stay).
  AssetBundleRef& entry = AssetBundleRefMap[url];
  entry.AssetBundle.reset();
  entry.LoadingAssetBundle = true;
  entry.CurrentDownload = std::make_shared<Download>();
  // The download is stored in the entry before its task starts, because the task later compares
  // the two to see whether it is still the current one.
  StartCoroutine(DownloadTask(url, version, entry.CurrentDownload));
  return entry.CurrentDownload;
}

engine::Routine StoryPlayerAssetBundleManager::DownloadTask(std::string url, int version,
                                                            std::shared_ptr<Download> download) {
  if (!IsAllowedAddress(url)) {
    // The flag is set on the shared download, so the tasks waiting on it end with this reason and
    // the next request for the URL starts a new attempt.
    download->Failed = true;
    download->Reason = "Failed to load asset bundle " + url + ": the address lies outside the app's folders";
    StoryPlayerLogger::LogException(download->Reason);
    co_return;
  }
  std::shared_ptr<engine::AssetBundleDownload> request = StartEngineDownload(url, version);
  co_yield request;
  auto found = AssetBundleRefMap.find(url);
  // A matching URL is not enough: the entry may have been erased and made again for a newer
  // download while this one ran. Comparing the download itself keeps this bundle out of an entry
  // that another task will fill.
  const bool current = found != AssetBundleRefMap.end() && found->second.CurrentDownload == download;
  if (!request->Bundle()) {
    download->Failed = true;
    download->Reason = "Failed to load asset bundle " + url + " with error " + request->Error();
    StoryPlayerLogger::LogException(download->Reason);
    // The entry stays, marked as loading without a bundle; the next request for it downloads again.
    co_return;
  }
  if (!current) {
    // Every use was released while the bundle was on its way.
    request->Bundle()->Unload(true);
  } else {
    found->second.AssetBundle = request->Bundle();
    found->second.LoadingAssetBundle = false;
  }
  // Set only after the entry has its bundle, so a waiting task finds it there. It is also set when
  // the bundle was dropped, which stops the polling; an object load then notices the missing
  // bundle itself.
  download->Done = true;
}

// Polls once per frame and then calls one of the two callbacks, if given. The shared pointer lets
// it see the final flags even after the map entry is erased.
engine::Routine StoryPlayerAssetBundleManager::WaitTask(std::shared_ptr<Download> download,
                                                        SuccessCallback onSuccess, FailureCallback onFailure) {
  while (!download->Done && !download->Failed) co_yield nullptr;
  if (download->Failed) {
    if (onFailure) onFailure(download->Reason);
  } else if (onSuccess) {
    onSuccess();
  }
}

void StoryPlayerAssetBundleManager::PreloadAssetBundle(const std::string& url, int version, SuccessCallback onSuccess,
                                                       FailureCallback onFailure) {
  StoryPlayerLogger::LogDebug("Loading asset bundle from " + url);
  // Nothing is fetched in this mode, so the success callback runs inside this call and not on a
  // later frame.
  if (SimulateEditorLoad) {
    if (onSuccess) onSuccess();
    return;
  }
  std::shared_ptr<Download> download = StartOrJoinDownload(url, version);
  // A preload only fetches: once the bundle is on the device, an entry that no object load uses or
  // waits for lets go of the opened (inflated) bundle, so preloading every page holds one page at a
  // time. The page's own load opens it again from the device's copy.
  const engine::Ref<StoryPlayerAssetBundleManager> self(this);
  StartCoroutine(WaitTask(
      download,
      [self, url, download, onSuccess = std::move(onSuccess)] {
        // Closing comes first, so an unused bundle is already gone when the callback goes on to
        // the next preload.
        if (StoryPlayerAssetBundleManager* manager = self.Get()) manager->CloseUnusedBundle(url, download);
        if (onSuccess) onSuccess();
      },
      std::move(onFailure)));
}

// Closes a bundle only if it still belongs to this download, has no counted use and no object load
// waiting for it. The waiter count covers the time between a load being requested and its use
// being counted. The entry stays in the map; clearing its download makes the next request fetch
// again and not join one whose bundle is closed.
void StoryPlayerAssetBundleManager::CloseUnusedBundle(const std::string& url, const std::shared_ptr<Download>& download) {
  auto found = AssetBundleRefMap.find(url);
  if (found == AssetBundleRefMap.end() || found->second.CurrentDownload != download) return;
  AssetBundleRef& entry = found->second;
  if (entry.InternalAssetRefCount > 0 || download->ObjectWaiters > 0 || !entry.AssetBundle) return;
  entry.AssetBundle->Unload(true);
  entry.AssetBundle.reset();
  entry.CurrentDownload.reset();
}

// Loads a single object as a list with at most one name. An empty name gives an empty list, which
// yields the asset's first object; if several objects share the name, the first is handed on.
template <class T>
void StoryPlayerAssetBundleManager::LoadObjectFromAssetBundle(const std::string& url, const std::string& assetName,
                                                              const std::string& objectName, int version,
                                                              ObjectCallback<T> onSuccess, FailureCallback onFailure) {
  std::vector<std::string> names;
  if (!objectName.empty()) names.push_back(objectName);
  LoadObjectsFromAssetBundle<T>(
      url, assetName, names, version,
      [onSuccess = std::move(onSuccess)](std::vector<std::shared_ptr<T>> objects) {
        if (onSuccess) onSuccess(objects.empty() ? nullptr : objects.front());
      },
      std::move(onFailure));
}

template <class T>
void StoryPlayerAssetBundleManager::LoadObjectsFromAssetBundle(const std::string& url, const std::string& assetName,
                                                               const std::vector<std::string>& objectNames,
                                                               int version, ObjectsCallback<T> onSuccess,
                                                               FailureCallback onFailure) {
  StoryPlayerLogger::LogDebug("Loading asset bundle from " + url);
  std::shared_ptr<Download> download = StartOrJoinDownload(url, version);
  // Counted before the task runs, so a preload of the same URL that finishes meanwhile leaves the
  // bundle open for this load.
  ++download->ObjectWaiters;
  StartCoroutine(ObjectLoadTask<T>(url, assetName, objectNames, version, download, std::move(onSuccess),
                                   std::move(onFailure)));
}

// Waits for the download, counts a use, loads one asset with its sub-assets and filters them by
// name. An empty asset name means the first asset in the bundle, and an empty name list means the
// first object loaded.
template <class T>
engine::Routine StoryPlayerAssetBundleManager::ObjectLoadTask(std::string url, std::string assetName,
                                                              std::vector<std::string> objectNames, int version,
                                                              std::shared_ptr<Download> download,
                                                              ObjectsCallback<T> onSuccess, FailureCallback onFailure) {
  while (!download->Done && !download->Failed) co_yield nullptr;
  // There is no wait between this and the use count below, so CloseUnusedBundle cannot run in
  // between and find both counts at zero.
  --download->ObjectWaiters;
  auto fail = [&onFailure](const std::string& reason) {
    StoryPlayerLogger::LogException(reason);
    if (onFailure) onFailure(reason);
  };
  if (download->Failed) {
    // Logged once by the download itself.
    if (onFailure) onFailure(download->Reason);
    co_return;
  }
  auto found = AssetBundleRefMap.find(url);
  if (found == AssetBundleRefMap.end() || !found->second.AssetBundle) {
    fail("Asset bundle " + url + " was released before its objects were loaded");
    co_return;
  }
  ++found->second.InternalAssetRefCount;
  engine::AssetBundleCache::MarkAsUsed(url, static_cast<uint32_t>(version));
  // This copy keeps the bundle object alive during the waits below, even if the entry is erased.
  std::shared_ptr<engine::AssetBundle> bundle = found->second.AssetBundle;
  if (assetName.empty()) {
    std::vector<std::string> names = bundle->GetAllAssetNames();
    if (!names.empty()) assetName = names.front();
  }
  auto request = engine::LoadAssetWithSubAssetsAsync<T>(*bundle, assetName);
  // Yields at least once, so the success callback does not run inside the call that asked for the
  // objects, even when the bundle was already open.
  do {
    co_yield nullptr;
  } while (!request->IsDone());
  std::vector<std::shared_ptr<T>> objects = request->allAssets;
  if (objects.empty()) {
    fail("No assets were found in asset bundle with url " + url + " and asset name " + assetName);
    co_return;
  }
  if (objectNames.empty()) {
    if (onSuccess) onSuccess({objects.front()});
    co_return;
  }
  // The result follows the bundle's order, not that of the names: objects a, b, c with the names
  // c, a give a, c. The break adds an object once even if its name is listed twice. Names without
  // a match are passed over as long as something was kept.
  std::vector<std::shared_ptr<T>> kept;
  for (const std::shared_ptr<T>& object : objects)
    for (const std::string& name : objectNames)
      if (object->name == name) {
        kept.push_back(object);
        break;
      }
  if (kept.empty()) {
    fail("No object named " + Joined(objectNames) + "was found inside asset named " + assetName + " at " + url);
    co_return;
  }
  if (onSuccess) onSuccess(std::move(kept));
}

void StoryPlayerAssetBundleManager::UnloadAssetBundle(const std::string& url) {
  if (SimulateEditorLoad) return;
  auto found = AssetBundleRefMap.find(url);
  if (found == AssetBundleRefMap.end()) return;
  // With two uses, the first call leaves 1 and keeps the bundle; the second reaches 0 and removes
  // it. An entry already at zero, such as one that was only preloaded, goes on the first call, and
  // the test keeps the count from dropping below zero.
  if (found->second.InternalAssetRefCount > 0) --found->second.InternalAssetRefCount;
  if (found->second.InternalAssetRefCount != 0) return;
  StoryPlayerLogger::LogDebug("Removing asset bundle for url " + url);
  if (found->second.AssetBundle) found->second.AssetBundle->Unload(true);
  // Erasing the entry also tells a download still under way that it is no longer current, so it
  // discards its bundle on arrival.
  AssetBundleRefMap.erase(found);
}

// True as soon as an entry exists, even while its download runs. The page unloader asks this after
// a release to learn whether the entry is still held.
bool StoryPlayerAssetBundleManager::IsAssetBundleLoaded(const std::string& url) const {
  return SimulateEditorLoad || AssetBundleRefMap.contains(url);
}

// Ignores the use counts, because the entries end with the manager: open bundles are unloaded
// first, while the map still refers to them.
void StoryPlayerAssetBundleManager::OnDestroy() {
  for (auto& [url, entry] : AssetBundleRefMap)
    if (entry.AssetBundle) entry.AssetBundle->Unload(true);
  AssetBundleRefMap.clear();
}

// The load templates are defined in this source file, so each object type needs its own
// instantiation here. Another type used elsewhere without a line below would compile but fail to
// link.
#define VTA_BUNDLE_OBJECT_TYPE(T)                                                                               \
  template void StoryPlayerAssetBundleManager::LoadObjectFromAssetBundle<T>(                                   \
      const std::string&, const std::string&, const std::string&, int, ObjectCallback<T>, FailureCallback);     \
  template void StoryPlayerAssetBundleManager::LoadObjectsFromAssetBundle<T>(                                  \
      const std::string&, const std::string&, const std::vector<std::string>&, int, ObjectsCallback<T>,         \
      FailureCallback);
VTA_BUNDLE_OBJECT_TYPE(engine::Sprite)
VTA_BUNDLE_OBJECT_TYPE(engine::Texture2D)
VTA_BUNDLE_OBJECT_TYPE(engine::AudioClip)
#undef VTA_BUNDLE_OBJECT_TYPE

}  // namespace vta
