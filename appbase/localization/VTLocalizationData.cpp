#include "appbase/localization/VTLocalizationData.h"

#include "engine/core/Log.h"
#include "engine/io/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/media/drawing/Material.h"

namespace vta {

std::vector<std::string> VTLocalizationHub::GetLanguageCodes() const {
  std::vector<std::string> codes = LocalizationData.Keys();
  // A hub filled in code rather than read has no stored order: take the dictionary's own.
  if (codes.empty())
    for (const auto& [code, table] : LocalizationData) codes.push_back(code);
  return codes;
}

const VTLocalizationData* VTLocalizationHub::GetLocalization(const std::string& lCode) const {
  auto it = LocalizationData.find(lCode);
  if (it != LocalizationData.end()) return &it->second;
  it = LocalizationData.find("en");
  return it != LocalizationData.end() ? &it->second : nullptr;
}

namespace {

std::optional<engine::JsonNode> ReadAsset(const engine::AssetBundle& bundle, const std::string& assetName) {
  auto text = bundle.LoadText(assetName);
  if (!text) {
    engine::Log::Warning("[VTLanguageManager] The localization bundle has no asset " + assetName);
    return std::nullopt;
  }
  auto node = engine::JsonNode::TryParse(*text);
  if (!node || !node->IsObject()) {
    engine::Log::Error("[VTLanguageManager] The asset " + assetName + " of the localization bundle is unreadable");
    return std::nullopt;
  }
  return node;
}

std::shared_ptr<engine::Material> NamedMaterial(const std::string& name) {
  if (name.empty()) return nullptr;
  auto material = std::make_shared<engine::Material>();
  material->name = name;
  return material;
}

}  // namespace

std::shared_ptr<VTFontData> VTFontData::Load(const engine::AssetBundle& bundle, const std::string& assetName) {
  auto node = ReadAsset(bundle, assetName);
  if (!node) return nullptr;
  auto font = std::make_shared<VTFontData>();
  font->TextFont = (*node)["TextFont"].AsString();
  font->CanvasMaterial = NamedMaterial((*node)["CanvasMaterial"].AsString());
  font->WorldMaterial = NamedMaterial((*node)["WorldMaterial"].AsString());
  return font;
}

std::shared_ptr<VTVoicesData> VTVoicesData::Load(const engine::AssetBundle& bundle, const std::string& assetName) {
  auto node = ReadAsset(bundle, assetName);
  if (!node) return nullptr;
  engine::JsonNode keys = (*node)["Voices"]["keys"];
  engine::JsonNode values = (*node)["Voices"]["values"];
  if (keys.Size() != values.Size()) {
    engine::Log::Error("[VTLanguageManager] The voices asset " + assetName + " has " + std::to_string(keys.Size()) +
                       " keys and " + std::to_string(values.Size()) + " values");
    return nullptr;
  }
  auto data = std::make_shared<VTVoicesData>();
  for (size_t i = 0; i < keys.Size(); ++i) {
    const std::string key = keys.At(i).AsString();
    engine::JsonNode entry = values.At(i);
    const std::string clipName = entry["Clip"].AsString();
    const std::string path = bundle.AssetFilePath(clipName);
    std::string error;
    auto clip = path.empty() ? nullptr : engine::AudioClip::LoadFromFile(path, &error);
    if (!clip) {
      engine::Log::Warning("[VTLanguageManager] Voice " + key + " of " + assetName + ": no audio clip " + clipName +
                           (error.empty() ? std::string() : " (" + error + ")"));
      continue;
    }
    clip->name = clipName;
    VTVoiceInfo info;
    info.Clip = clip;
    info.Volume = static_cast<float>(entry["Volume"].AsDouble(1));
    info.Pitch = static_cast<float>(entry["Pitch"].AsDouble(1));
    data->Voices.Add({key, info});
  }
  return data;
}

}  // namespace vta
