#pragma once
// What the load operations ask for pictures and sounds: the fetcher of the story scene forwards every
// request to the scene's bundle manager with the story's bundle version. The load operations use the
// current fetcher (StoryPlayerResourceFetcherProvider).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioClip;
class Sprite;
class Texture2D;
}  // namespace engine

namespace vta {

class StoryPlayerAssetBundleManager;

class IStoryPlayerResourceFetcher {
 public:
  using SuccessCallback = std::function<void()>;
  using FailureCallback = std::function<void(const std::string& reason)>;

  virtual ~IStoryPlayerResourceFetcher() = default;
  virtual void PreloadSound(const std::string& url, SuccessCallback onSuccess, FailureCallback onFailure) = 0;
  virtual void PreloadImage(const std::string& url, SuccessCallback onSuccess, FailureCallback onFailure) = 0;
  virtual void LoadSound(const std::string& url, const std::string& assetName, const std::string& objectNameInsideAsset,
                         std::function<void(std::shared_ptr<engine::AudioClip>)> onSuccess,
                         FailureCallback onFailure) = 0;
  virtual void LoadImageAsSprite(const std::string& url, const std::string& assetName,
                                 const std::string& objectNameInsideAsset,
                                 std::function<void(std::shared_ptr<engine::Sprite>)> onSuccess,
                                 FailureCallback onFailure) = 0;
  virtual void LoadImageAsTexture(const std::string& url, const std::string& assetName,
                                  std::function<void(std::shared_ptr<engine::Texture2D>)> onSuccess,
                                  FailureCallback onFailure) = 0;
  virtual void LoadImagesAsSprites(const std::string& url, const std::string& assetName,
                                   const std::vector<std::string>& spriteNamesInsideTexture,
                                   std::function<void(std::vector<std::shared_ptr<engine::Sprite>>)> onSuccess,
                                   FailureCallback onFailure) = 0;
};

class StoryPlayerResourceFetcher : public engine::Component, public IStoryPlayerResourceFetcher {
 public:
  // Set by the scene builder.
  engine::Ref<vta::StoryPlayerAssetBundleManager> StoryPlayerAssetBundleManager;
  // The bundle version of every request; the story's export version once the story-wide loads begin.
  int GlobalResourceVersion = 0;

  void Awake() override;
  void OnDestroy() override;

  void PreloadSound(const std::string& url, SuccessCallback onSuccess, FailureCallback onFailure) override;
  void PreloadImage(const std::string& url, SuccessCallback onSuccess, FailureCallback onFailure) override;
  void LoadSound(const std::string& url, const std::string& assetName, const std::string& objectNameInsideAsset,
                 std::function<void(std::shared_ptr<engine::AudioClip>)> onSuccess, FailureCallback onFailure) override;
  void LoadImageAsSprite(const std::string& url, const std::string& assetName, const std::string& objectNameInsideAsset,
                         std::function<void(std::shared_ptr<engine::Sprite>)> onSuccess,
                         FailureCallback onFailure) override;
  void LoadImageAsTexture(const std::string& url, const std::string& assetName,
                          std::function<void(std::shared_ptr<engine::Texture2D>)> onSuccess,
                          FailureCallback onFailure) override;
  void LoadImagesAsSprites(const std::string& url, const std::string& assetName,
                           const std::vector<std::string>& spriteNamesInsideTexture,
                           std::function<void(std::vector<std::shared_ptr<engine::Sprite>>)> onSuccess,
                           FailureCallback onFailure) override;

 private:
  // The manager, or null after reporting its absence to `onFailure`.
  vta::StoryPlayerAssetBundleManager* Manager(const FailureCallback& onFailure) const;
};

// The fetcher the load operations use: a fetcher becomes the current one when it wakes and clears the
// slot when it is destroyed while still current.
class StoryPlayerResourceFetcherProvider {
 public:
  static IStoryPlayerResourceFetcher* ResourceFetcher();
  static void SetResourceFetcher(IStoryPlayerResourceFetcher* fetcher);
};

}  // namespace vta
