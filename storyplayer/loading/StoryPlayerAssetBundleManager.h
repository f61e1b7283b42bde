#pragma once
// The story scene's shared bundle cache: one download per bundle address however many resources ask for
// it (later requests wait for the first), a count of the objects loaded from each bundle that are still in
// use, and the bundle unloaded with its objects when the last use is released. Downloads go through the
// engine's versioned bundle cache, so a bundle stays on the device between plays until a new story export
// raises the version.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AssetBundle;
}  // namespace engine

namespace vta {

class StoryPlayerAssetBundleManager : public engine::Component {
 public:
  using SuccessCallback = std::function<void()>;
  using FailureCallback = std::function<void(const std::string& reason)>;
  template <class T>
  using ObjectsCallback = std::function<void(std::vector<std::shared_ptr<T>>)>;
  template <class T>
  using ObjectCallback = std::function<void(std::shared_ptr<T>)>;

  // One download in flight or done; the requests that wait for it share its outcome.
  struct Download {
    bool Done = false;
    bool Failed = false;
    std::string Reason;
    // Object loads waiting for this download.
    int ObjectWaiters = 0;
  };

  struct AssetBundleRef {
    std::shared_ptr<engine::AssetBundle> AssetBundle;
    // Object loads from this bundle not yet released.
    int InternalAssetRefCount = 0;
    // From the creation of the entry until its download succeeds.
    bool LoadingAssetBundle = true;
    // Not shown to callers: the download the entry waits for.
    std::shared_ptr<Download> CurrentDownload;
  };

  // One entry per bundle address requested and not yet released.
  std::map<std::string, AssetBundleRef> AssetBundleRefMap;

  // Editor switch: preloads succeed at once, every bundle counts as loaded and releases do nothing.
  static bool SimulateEditorLoad;

  // Downloads the bundle (no object is loaded, no use is taken).
  void PreloadAssetBundle(const std::string& url, int version, SuccessCallback onSuccess, FailureCallback onFailure);
  // The first object found: the named one, or the asset's first when `objectName` is empty.
  template <class T>
  void LoadObjectFromAssetBundle(const std::string& url, const std::string& assetName, const std::string& objectName,
                                 int version, ObjectCallback<T> onSuccess, FailureCallback onFailure);
  // The asset's objects of type T whose name is listed, in the asset's order (all of them as one, the
  // first, when no name is listed). Takes one use of the bundle, kept also when nothing is found.
  // T is engine::Sprite, engine::Texture2D or engine::AudioClip.
  template <class T>
  void LoadObjectsFromAssetBundle(const std::string& url, const std::string& assetName,
                                  const std::vector<std::string>& objectNames, int version,
                                  ObjectsCallback<T> onSuccess, FailureCallback onFailure);
  // Releases one use; at 0 the bundle is unloaded with its objects and its entry removed.
  void UnloadAssetBundle(const std::string& url);
  // The map has an entry for the address (also while it is downloading).
  bool IsAssetBundleLoaded(const std::string& url) const;

  void OnDestroy() override;

 private:
  // The download the address's requests wait for: the entry's own, or a new one when there is none or
  // the last one failed (a failed download is tried again by the next request, never waited for).
  std::shared_ptr<Download> StartOrJoinDownload(const std::string& url, int version);
  engine::Routine DownloadTask(std::string url, int version, std::shared_ptr<Download> download);
  engine::Routine WaitTask(std::shared_ptr<Download> download, SuccessCallback onSuccess, FailureCallback onFailure);
  // After a preload: lets go of the opened bundle when no object load uses or waits for it; the entry
  // stays (the bundle counts as loaded) and the next object load opens it again.
  void CloseUnusedBundle(const std::string& url, const std::shared_ptr<Download>& download);
  template <class T>
  engine::Routine ObjectLoadTask(std::string url, std::string assetName, std::vector<std::string> objectNames,
                                 int version, std::shared_ptr<Download> download, ObjectsCallback<T> onSuccess,
                                 FailureCallback onFailure);
};

}  // namespace vta
