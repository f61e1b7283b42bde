#pragma once
// The data assets of localization. The text tables and the font and voice indexes are set on the language
// manager's template (read from data/Localization/); the font and voice assets they name are packed in the
// localization asset bundle and loaded by name.

#include <memory>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace engine {
class AudioClip;
class Material;
class AssetBundle;
}  // namespace engine

namespace vta {

// The text table of one language: key -> text.
class VTLocalizationData : public VTDictionary<std::string, std::string> {};

// Language code -> text table.
class VTLocalizationDictionary : public VTDictionary<std::string, VTLocalizationData> {};

class VTLocalizationHub {
 public:
  // The tables when the hub is filled in code or read whole; a hub read by FromText keeps them apart.
  VTLocalizationDictionary LocalizationData;

  // The hub over its stored text, {"LocalizationData": {"keys": [codes], "values": [tables]}}: the codes
  // are read at once, each table only when first asked for (a start reads one language of them all). Null
  // with `error` set when the text does not have that shape; a table that does not read is logged when
  // it is first asked for and is then taken as missing.
  static std::shared_ptr<VTLocalizationHub> FromText(std::string text, std::string* error = nullptr);

  // The language codes in the hub's stored order.
  std::vector<std::string> GetLanguageCodes() const;
  // The table stored under the code unchanged (no case folding), else the "en" table, else null.
  const VTLocalizationData* GetLocalization(const std::string& lCode) const;

  VTA_FIELDS(LocalizationData)

 private:
  struct StoredTables;
  // The table stored under the code, or null.
  const VTLocalizationData* Find(const std::string& lCode) const;
  std::shared_ptr<StoredTables> m_stored;
};

// Language code -> name of a VTFontData asset in the bundle.
class VTTextMeshFontsDict : public VTDictionary<std::string, std::string> {};

class VTLocalizationFonts {
 public:
  VTTextMeshFontsDict Fonts;
  // The asset used for languages without an entry.
  std::string DefaultFont;

  VTA_FIELDS(Fonts, DefaultFont)
};

// A language's font: the font asset and the materials of screen-space and world text.
class VTFontData {
 public:
  std::string TextFont;
  std::shared_ptr<engine::Material> CanvasMaterial;
  std::shared_ptr<engine::Material> WorldMaterial;

  // The bundle's asset: {"TextFont": font name, "CanvasMaterial": material name, "WorldMaterial": ...}.
  // Null when the asset is missing or unreadable.
  static std::shared_ptr<VTFontData> Load(const engine::AssetBundle& bundle, const std::string& assetName);
};

class VTVoiceInfo {
 public:
  // Null until the voice is first asked for (VTVoicesData::Playable), or when it could not be decoded.
  std::shared_ptr<engine::AudioClip> Clip;
  float Volume = 1;
  float Pitch = 1;
  // The audio asset's name and its file, decoded when the voice is first played; the path is emptied once
  // the decoding was tried.
  std::string ClipName;
  std::string ClipPath;
};

// Key -> recorded voice.
class VTVoicesDict : public VTDictionary<std::string, VTVoiceInfo> {};

class VTVoicesData {
 public:
  VTVoicesDict Voices;

  // The bundle's asset: {"Voices": {"keys": [...], "values": [{"Clip": audio asset name, "Volume": 1,
  // "Pitch": 1}]}}. Entries whose clip file the bundle lacks are left out (with a warning); the clips
  // themselves are decoded when first played (Playable), not here: start-up reads the asset of every
  // language it may speak, and most of its voices are never played in a run. Null when the asset is
  // missing or unreadable.
  static std::shared_ptr<VTVoicesData> Load(const engine::AssetBundle& bundle, const std::string& assetName);

  // The key's voice with its clip decoded (on the first call for it), or null when there is no such key
  // or its clip is not audio (a warning, once; the entry then stays without a clip).
  const VTVoiceInfo* Playable(const std::string& key);

 private:
  std::string m_assetName;
};

// Language code -> name of a VTVoicesData asset in the bundle.
class VTVoicesHubeDict : public VTDictionary<std::string, std::string> {};

class VTLocalizationVoices {
 public:
  VTVoicesHubeDict Voices;

  VTA_FIELDS(Voices)
};

}  // namespace vta
