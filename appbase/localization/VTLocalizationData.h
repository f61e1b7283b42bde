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
  VTLocalizationDictionary LocalizationData;

  // The language codes in the hub's stored order.
  std::vector<std::string> GetLanguageCodes() const;
  // The table stored under the code unchanged (no case folding), else the "en" table, else null.
  const VTLocalizationData* GetLocalization(const std::string& lCode) const;

  VTA_FIELDS(LocalizationData)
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
  std::shared_ptr<engine::AudioClip> Clip;
  float Volume = 1;
  float Pitch = 1;
};

// Key -> recorded voice.
class VTVoicesDict : public VTDictionary<std::string, VTVoiceInfo> {};

class VTVoicesData {
 public:
  VTVoicesDict Voices;

  // The bundle's asset: {"Voices": {"keys": [...], "values": [{"Clip": audio asset name, "Volume": 1,
  // "Pitch": 1}]}}; each clip is decoded from the bundle. Entries whose clip is missing or not audio are
  // left out (with a warning). Null when the asset is missing or unreadable.
  static std::shared_ptr<VTVoicesData> Load(const engine::AssetBundle& bundle, const std::string& assetName);
};

// Language code -> name of a VTVoicesData asset in the bundle.
class VTVoicesHubeDict : public VTDictionary<std::string, std::string> {};

class VTLocalizationVoices {
 public:
  VTVoicesHubeDict Voices;

  VTA_FIELDS(Voices)
};

}  // namespace vta
