/*
 * Turns bundle assets into engine objects, with one specialization of LoadAssetWithSubAssets for
 * each object type. Each finds the asset by name, checks its type, loads its bytes and decodes
 * them. Textures and sprites share DecodePicture. Decoded objects aren't kept here, so asking
 * twice decodes twice and gives separate objects.
 */
#include "engine/io/AssetBundleObjects.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/io/AssetBundle.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"

namespace engine {
namespace {

bool IsPicture(const BundleAsset& asset) { return asset.Type == "texture" || asset.Type == "sprite"; }

std::shared_ptr<Texture2D> DecodePicture(const AssetBundle& bundle, const BundleAsset& asset) {
  std::optional<std::vector<uint8_t>> bytes = bundle.LoadBytes(asset.Name);
  auto texture = std::make_shared<Texture2D>();
  // Missing bytes and bytes that do not decode end in the same logged error; the test for missing
  // bytes must come first, as the second dereferences them.
  if (!bytes || !texture->LoadImage(*bytes)) {
    Log::Error("The picture " + asset.Name + " of the bundle " + bundle.Name() + " does not decode");
    return nullptr;
  }
  texture->name = asset.Name;
  return texture;
}

}  // namespace

template <>
std::vector<std::shared_ptr<Texture2D>> LoadAssetWithSubAssets<Texture2D>(const AssetBundle& bundle,
                                                                           const std::string& name) {
  const BundleAsset* asset = bundle.Find(name);
  // An unknown name or another type gives an empty result without a log line; only a failed decode
  // is logged.
  if (!asset || !IsPicture(*asset)) return {};
  if (auto texture = DecodePicture(bundle, *asset)) return {texture};
  return {};
}

template <>
std::vector<std::shared_ptr<Sprite>> LoadAssetWithSubAssets<Sprite>(const AssetBundle& bundle, const std::string& name) {
  const BundleAsset* asset = bundle.Find(name);
  if (!asset || !IsPicture(*asset)) return {};
  std::shared_ptr<Texture2D> texture = DecodePicture(bundle, *asset);
  if (!texture) return {};
  std::vector<std::shared_ptr<Sprite>> sprites;
  if (asset->Frames.empty()) {
    sprites.push_back(Sprite::Create(texture));
    sprites.back()->name = asset->Name;
  }
  // Runs zero times when the asset lists no frames, so the whole-picture sprite above is then the
  // only one. All sprites share the one decoded texture: three frames cost one decode, not three.
  for (const BundleSpriteFrame& frame : asset->Frames) {
    sprites.push_back(Sprite::Create(texture, Rect{frame.X, frame.Y, frame.Width, frame.Height}));
    sprites.back()->name = frame.Name;
  }
  return sprites;
}

template <>
std::vector<std::shared_ptr<AudioClip>> LoadAssetWithSubAssets<AudioClip>(const AssetBundle& bundle,
                                                                           const std::string& name) {
  const BundleAsset* asset = bundle.Find(name);
  if (!asset || asset->Type != "audio") return {};
  std::optional<std::vector<uint8_t>> bytes = bundle.LoadBytes(name);
  // Preset because Decode is not called when the bytes are missing, and the log line below still
  // needs a reason.
  std::string error = "no data";
  std::shared_ptr<AudioClip> clip = bytes ? AudioClip::Decode(*bytes, asset->Name, &error) : nullptr;
  if (!clip) {
    Log::Error("The sound " + asset->Name + " of the bundle " + bundle.Name() + " does not decode: " + error);
    return {};
  }
  return {clip};
}

}  // namespace engine
