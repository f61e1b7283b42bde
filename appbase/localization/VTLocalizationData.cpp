/*
 * Reads the language hub, font and voice data from JSON text and puts off the costly part until it
 * is asked for. FromText only splits the hub's text and records where each table lies;
 * GetLocalization goes through Find, which parses one table under a lock and keeps the outcome,
 * good or failed. Font and voice assets both pass through ReadAsset; loading voices records file
 * paths only, and Playable turns a path into a clip on first use. A bad hub text is reported
 * through the error string, while later failures are logged and reach the caller as null or a
 * missing entry.
 */
#include "appbase/localization/VTLocalizationData.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/JsonParts.h"
#include "engine/audio/AudioClip.h"
#include "engine/media/drawing/Material.h"

namespace vta {

// The tables of a hub read from its text: each parsed from its own part of the text when first asked for.
struct VTLocalizationHub::StoredTables {
  // The spans are offsets into this string, so it must stay unchanged once they are recorded.
  std::string text;
  std::vector<std::string> codes;
  // Where each code's table stands in `text`.
  std::vector<std::pair<size_t, size_t>> spans;
  // Guards `read` and `tables`, which Find fills in from a const method; the other members do not
  // change after FromText.
  std::mutex mutex;
  std::vector<std::unique_ptr<VTLocalizationData>> tables;
  // True once a parse was tried: a null table with true here has failed and is not tried again.
  std::vector<bool> read;
};

std::shared_ptr<VTLocalizationHub> VTLocalizationHub::FromText(std::string text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<VTLocalizationHub> {
    if (error) *error = why;
    return nullptr;
  };
  auto stored = std::make_shared<StoredTables>();
  // Moved into its final place before any view is taken, because the views below point into this
  // string's own buffer.
  stored->text = std::move(text);
  const std::string_view all = stored->text;
  const std::optional<std::string_view> data = engine::JsonMemberText(all, "LocalizationData");
  const std::optional<std::string_view> keys = data ? engine::JsonMemberText(*data, "keys") : std::nullopt;
  const std::optional<std::string_view> values = data ? engine::JsonMemberText(*data, "values") : std::nullopt;
  if (!keys || !values) return fail("no \"LocalizationData\" object with \"keys\" and \"values\"");
  const std::optional<std::vector<std::string_view>> tables = engine::JsonEntryTexts(*values);
  if (!tables) return fail("\"values\" is not a list");
  try {
    const engine::JsonNode codes = engine::JsonNode::Parse(*keys);
    if (!codes.IsArray()) return fail("\"keys\" is not a list");
    for (size_t i = 0; i < codes.Size(); ++i) {
      if (!codes.At(i).IsString()) return fail("a language code is not a string");
      stored->codes.push_back(codes.At(i).AsString());
    }
  } catch (const engine::JsonError& e) {
    return fail(e.what());
  }
  // Code i belongs to table i, so unequal counts would leave a code without a span or a table
  // without a code.
  if (stored->codes.size() != tables->size())
    return fail("there are " + std::to_string(stored->codes.size()) + " language codes and " +
                std::to_string(tables->size()) + " tables");
  // Each span is the distance from the start of the text plus a length: a 12-character table that
  // begins 40 characters in is kept as (40, 12).
  for (std::string_view table : *tables)
    stored->spans.emplace_back(static_cast<size_t>(table.data() - all.data()), table.size());
  stored->tables.resize(stored->codes.size());
  stored->read.assign(stored->codes.size(), false);
  auto hub = std::make_shared<VTLocalizationHub>();
  hub->m_stored = std::move(stored);
  return hub;
}

std::vector<std::string> VTLocalizationHub::GetLanguageCodes() const {
  if (m_stored) return m_stored->codes;
  std::vector<std::string> codes = LocalizationData.Keys();
  // A hub filled in code rather than read has no stored order: take the dictionary's own.
  if (codes.empty())
    for (const auto& [code, table] : LocalizationData) codes.push_back(code);
  return codes;
}

const VTLocalizationData* VTLocalizationHub::Find(const std::string& lCode) const {
  auto it = LocalizationData.find(lCode);
  if (it != LocalizationData.end()) return &it->second;
  if (!m_stored) return nullptr;
  StoredTables& stored = *m_stored;
  // A code stored twice takes its last table, as reading the hub whole does.
  const auto code = std::find(stored.codes.rbegin(), stored.codes.rend(), lCode);
  if (code == stored.codes.rend()) return nullptr;
  // Turns the reverse iterator into a forward index: with codes en, fr, en, a search for "en"
  // stops at the last entry, where rend - code is 3, giving index 2.
  const size_t index = static_cast<size_t>(stored.codes.rend() - code) - 1;
  std::lock_guard lock(stored.mutex);
  if (!stored.read[index]) {
    // Set before parsing, so a table that throws is logged once and later calls return null
    // without parsing it again.
    stored.read[index] = true;
    const auto [from, size] = stored.spans[index];
    try {
      const engine::JsonNode node = engine::JsonNode::Parse(std::string_view(stored.text).substr(from, size));
      if (!node.IsObject()) throw engine::JsonError("it is not an object");
      auto table = std::make_unique<VTLocalizationData>();
      engine::json::Read(node, *table);
      stored.tables[index] = std::move(table);
    } catch (const std::exception& e) {
      engine::Log::Error("[VTLanguageManager] The localization table " + lCode + " is unreadable: " + e.what());
    }
  }
  // The pointer stays good after the lock is released: a table is never replaced once read, and it
  // lives as long as the stored tables do.
  return stored.tables[index].get();
}

// An unreadable table counts as missing here, so its language also falls back to "en".
const VTLocalizationData* VTLocalizationHub::GetLocalization(const std::string& lCode) const {
  if (const VTLocalizationData* table = Find(lCode)) return table;
  return Find("en");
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

// Builds a material that carries nothing but the name; an empty name gives null rather than a
// nameless material.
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
  // Keys and values pair up by position, so on a mismatch the whole asset is refused rather than
  // risk giving a key another key's clip.
  if (keys.Size() != values.Size()) {
    engine::Log::Error("[VTLanguageManager] The voices asset " + assetName + " has " + std::to_string(keys.Size()) +
                       " keys and " + std::to_string(values.Size()) + " values");
    return nullptr;
  }
  auto data = std::make_shared<VTVoicesData>();
  data->m_assetName = assetName;
  for (size_t i = 0; i < keys.Size(); ++i) {
    const std::string key = keys.At(i).AsString();
    engine::JsonNode entry = values.At(i);
    VTVoiceInfo info;
    info.ClipName = entry["Clip"].AsString();
    info.ClipPath = bundle.AssetFilePath(info.ClipName);
    if (info.ClipPath.empty()) {
      engine::Log::Warning("[VTLanguageManager] Voice " + key + " of " + assetName + ": no audio clip " + info.ClipName);
      continue;
    }
    // The argument is the value used when the entry gives none, so volume and pitch default to 1.
    info.Volume = static_cast<float>(entry["Volume"].AsDouble(1));
    info.Pitch = static_cast<float>(entry["Pitch"].AsDouble(1));
    data->Voices.Add({key, info});
  }
  return data;
}

const VTVoiceInfo* VTVoicesData::Playable(const std::string& key) {
  auto it = Voices.find(key);
  if (it == Voices.end()) return nullptr;
  VTVoiceInfo& info = it->second;
  // Clip and path together hold the state: a path without a clip means not tried yet, a clip means
  // decoded, and neither means decoding failed.
  if (!info.Clip && !info.ClipPath.empty()) {
    std::string error;
    info.Clip = engine::AudioClip::LoadFromFile(info.ClipPath, &error);
    // Emptied whatever the outcome, which keeps a broken clip from being decoded and warned about
    // on every call.
    info.ClipPath.clear();
    if (info.Clip) {
      info.Clip->name = info.ClipName;
    } else {
      engine::Log::Warning("[VTLanguageManager] Voice " + key + " of " + m_assetName + ": no audio clip " +
                           info.ClipName + (error.empty() ? std::string() : " (" + error + ")"));
    }
  }
  return info.Clip ? &info : nullptr;
}

}  // namespace vta
