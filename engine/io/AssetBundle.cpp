#include "engine/io/AssetBundle.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadPacked(const std::string& path) {
  auto text = Files::ReadText(path);
  auto root = text ? JsonNode::TryParse(*text) : std::nullopt;
  if (!root || !root->IsObject() || !(*root)["assets"].IsArray()) {
    Log::Error("Unable to open asset bundle at " + path + ": not a bundle file");
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>();
  bundle->m_path = path;
  bundle->m_name = (*root)["name"].AsString(Files::FileName(path));
  JsonNode assets = (*root)["assets"];
  for (size_t i = 0; i < assets.Size(); ++i) {
    JsonNode a = assets.At(i);
    auto data = Base64::Decode(a["data"].AsString());
    if (a["name"].AsString().empty() || !a["data"].IsString() || !data) {
      Log::Error("Unable to open asset bundle at " + path + ": an asset has no name or no readable data");
      return nullptr;
    }
    BundleAsset asset{a["name"].AsString(), a["type"].AsString("file"), {}, std::move(*data)};
    bundle->m_assets.push_back(std::move(asset));
  }
  JsonNode scenes = (*root)["scenes"];
  for (size_t i = 0; i < scenes.Size(); ++i) bundle->m_scenes.push_back(scenes.At(i).AsString());
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  if (!path.empty() && Files::Exists(path) && !Files::IsDirectory(path)) return LoadPacked(path);
  if (!Files::IsDirectory(path)) {
    Log::Error("Unable to open asset bundle at " + path);
    return nullptr;
  }
  auto text = Files::ReadText(Files::Combine(path, "manifest.json"));
  if (!text) {
    Log::Error("Asset bundle at " + path + " has no manifest.json");
    return nullptr;
  }
  auto root = JsonNode::TryParse(*text);
  if (!root || !root->IsObject()) {
    Log::Error("Asset bundle at " + path + " has an unreadable manifest");
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>();
  bundle->m_path = path;
  bundle->m_name = (*root)["name"].AsString(Files::FileName(path));
  JsonNode assets = (*root)["assets"];
  for (size_t i = 0; i < assets.Size(); ++i) {
    JsonNode a = assets.At(i);
    BundleAsset asset{a["name"].AsString(), a["type"].AsString("file"), a["file"].AsString(), std::nullopt};
    // A file must lie inside the bundle folder, also once symbolic links are followed.
    if (asset.Name.empty() || asset.File.empty() || asset.File.find("..") != std::string::npos ||
        asset.File.front() == '/' || !Files::ResolvesInside(path, Files::Combine(path, asset.File))) {
      Log::Warning("Asset bundle " + bundle->m_name + ": skipping an asset entry without a name or a file inside the bundle");
      continue;
    }
    bundle->m_assets.push_back(std::move(asset));
  }
  JsonNode scenes = (*root)["scenes"];
  for (size_t i = 0; i < scenes.Size(); ++i) bundle->m_scenes.push_back(scenes.At(i).AsString());
  return bundle;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  if (m_unloaded) return out;
  for (auto& a : m_assets) out.push_back(a.Name);
  return out;
}

const BundleAsset* AssetBundle::Find(const std::string& name) const {
  if (m_unloaded) return nullptr;
  for (auto& a : m_assets)
    if (a.Name == name) return &a;
  std::string lower = Lower(name);
  for (auto& a : m_assets)
    if (Lower(a.Name) == lower) return &a;
  return nullptr;
}

bool AssetBundle::Contains(const std::string& name) const { return Find(name) != nullptr; }

std::string AssetBundle::AssetFilePath(const std::string& name) const {
  const BundleAsset* a = Find(name);
  return a && !a->Data ? Files::Combine(m_path, a->File) : std::string();
}

std::optional<std::string> AssetBundle::LoadText(const std::string& name) const {
  if (const BundleAsset* a = Find(name); a && a->Data) return std::string(a->Data->begin(), a->Data->end());
  std::string path = AssetFilePath(name);
  if (path.empty()) return std::nullopt;
  return Files::ReadText(path);
}

std::optional<std::vector<uint8_t>> AssetBundle::LoadBytes(const std::string& name) const {
  if (const BundleAsset* a = Find(name); a && a->Data) return a->Data;
  std::string path = AssetFilePath(name);
  if (path.empty()) return std::nullopt;
  return Files::ReadBytes(path);
}

void AssetBundle::Unload(bool /*unloadAllLoadedObjects*/) { m_unloaded = true; }

std::shared_ptr<AssetBundleCreateRequest> LoadAssetBundleAsync(const std::string& path) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  request->assetBundle = AssetBundle::LoadFromFile(path);
  request->m_done = true;
  return request;
}

}  // namespace engine
