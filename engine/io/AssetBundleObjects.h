#pragma once
// Objects decoded out of a bundle's assets, the way a scene asks for them: an asset with all its
// sub-objects of one type. A picture asset ("texture" or "sprite") gives one texture, and as sprites its
// named frames in the order the asset lists them (the whole picture, named after the asset, when it lists
// none); an "audio" asset gives one clip. An asset of another kind, or one that does not decode, gives
// nothing (the decoding error is logged).
//
//   auto request = engine::LoadAssetWithSubAssetsAsync<engine::Sprite>(*bundle, "Stars");
//   co_yield request;
//   for (auto& sprite : request->allAssets) ...

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class AssetBundle;
class AudioClip;
class Sprite;
class Texture2D;

// Supported for Texture2D, Sprite and AudioClip.
template <class T>
std::vector<std::shared_ptr<T>> LoadAssetWithSubAssets(const AssetBundle& bundle, const std::string& name);
template <>
std::vector<std::shared_ptr<Texture2D>> LoadAssetWithSubAssets<Texture2D>(const AssetBundle&, const std::string&);
template <>
std::vector<std::shared_ptr<Sprite>> LoadAssetWithSubAssets<Sprite>(const AssetBundle&, const std::string&);
template <>
std::vector<std::shared_ptr<AudioClip>> LoadAssetWithSubAssets<AudioClip>(const AssetBundle&, const std::string&);

template <class T>
class AssetBundleRequest : public AsyncOperation {
 public:
  bool IsDone() const override { return m_done; }
  std::vector<std::shared_ptr<T>> allAssets;
  // The first object, or null.
  std::shared_ptr<T> asset() const { return allAssets.empty() ? nullptr : allAssets.front(); }

  void Complete(std::vector<std::shared_ptr<T>> assets) {
    allAssets = std::move(assets);
    m_done = true;
  }

 private:
  bool m_done = false;
};

template <class T>
std::shared_ptr<AssetBundleRequest<T>> LoadAssetWithSubAssetsAsync(const AssetBundle& bundle, const std::string& name) {
  auto request = std::make_shared<AssetBundleRequest<T>>();
  request->Complete(LoadAssetWithSubAssets<T>(bundle, name));
  return request;
}

}  // namespace engine
