/*
 * Reads the quiz's JSON documents from the resources into one PlanetAssets value and paints the
 * flag pictures pixel by pixel. Load goes through the language list first, since that list names
 * the quiz files to read, then takes the countries, the route and the flags. Each part is read on
 * its own, so a file that fails does not keep the later ones from loading.
 */
#include "geoquiz/PlanetAssets.h"

#include <cstdlib>
#include <exception>

#include "engine/core/Log.h"
#include "engine/device/system/Application.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"

namespace vta::Planet {

namespace {

constexpr int kFlagWidth = 60;
constexpr int kFlagHeight = 40;

struct LanguageFile {
  std::string LanguageCode;
  std::string File;
  VTA_FIELDS(LanguageCode, File)
};
struct LanguagesDocument {
  std::string Default;
  std::vector<LanguageFile> Languages;
  VTA_FIELDS(Default, Languages)
};

// X and Y are fractions of the flag's width and height, with Y counted from the bottom; Radius is
// a fraction of the height, so 0.3 on a flag 40 high gives 12 pixels.
struct FlagDisc {
  std::string Color;
  float X = 0.5f;
  float Y = 0.5f;
  float Radius = 0.3f;
  VTA_FIELDS(Color, X, Y, Radius)
};
struct FlagDescription {
  std::string File;
  // "Horizontal" stripes run from the top down, "Vertical" ones from the left.
  std::string Stripes = "Horizontal";
  std::vector<std::string> Colors;
  std::optional<FlagDisc> Disc;
  VTA_FIELDS(File, Stripes, Colors, Disc)
};
struct FlagsDocument {
  std::vector<FlagDescription> Flags;
  VTA_FIELDS(Flags)
};

template <class T>
bool ReadResource(const std::string& path, T& value) {
  const std::optional<std::string> text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Error("[PlanetAssets] Missing " + path);
    return false;
  }
  try {
    // Authored questions name their shipped pictures by the shipped files' address.
    engine::JsonUtility::FromJsonOverwrite(engine::Application::WithShippedAddresses(*text), value);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error("[PlanetAssets] " + path + " is not valid: " + e.what());
    return false;
  }
}

// Takes "#RRGGBB" alone; another length or a missing '#' gives black. "#FF8000" becomes 1, 128/255
// (about 0.5) and 0, fully opaque.
engine::Color ParseColor(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') return engine::Color::Black();
  const unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
  return {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
          static_cast<float>(v & 0xFF) / 255.0f, 1.0f};
}

std::shared_ptr<engine::Sprite> DrawFlag(const FlagDescription& flag) {
  auto texture = std::make_shared<engine::Texture2D>(kFlagWidth, kFlagHeight);
  // At least one stripe, so that stripes - 1 below cannot wrap round when a flag lists no colours;
  // such a flag is painted white.
  const size_t stripes = std::max<size_t>(1, flag.Colors.size());
  const bool vertical = flag.Stripes == "Vertical";
  for (int y = 0; y < kFlagHeight; ++y) {
    for (int x = 0; x < kFlagWidth; ++x) {
      // Texture rows count from the bottom; horizontal stripes are listed from the top.
      const int along = vertical ? x : (kFlagHeight - 1 - y);
      const int size = vertical ? kFlagWidth : kFlagHeight;
      // Integer division shares the pixels out: with three stripes over 40 rows, row 13 gives
      // 39/40 = 0, row 14 gives 42/40 = 1 and row 27 gives 81/40 = 2, so the stripes are 14, 13
      // and 13 rows high.
      const size_t stripe = std::min(stripes - 1, static_cast<size_t>(along) * stripes / static_cast<size_t>(size));
      engine::Color color = flag.Colors.empty() ? engine::Color::White() : ParseColor(flag.Colors[stripe]);
      if (flag.Disc) {
        const float dx = (static_cast<float>(x) + 0.5f) / kFlagWidth - flag.Disc->X;
        // Scaled by height over width so that dx, dy and r are all in flag widths; without it the
        // disc would come out as an ellipse. The added 0.5 measures from the pixel's centre.
        const float dy = ((static_cast<float>(y) + 0.5f) / kFlagHeight - flag.Disc->Y) * kFlagHeight / kFlagWidth;
        const float r = flag.Disc->Radius * kFlagHeight / kFlagWidth;
        if (dx * dx + dy * dy <= r * r) color = ParseColor(flag.Disc->Color);
      }
      texture->SetPixel(x, y, color);
    }
  }
  texture->Apply();
  auto sprite = engine::Sprite::Create(texture);
  sprite->name = flag.File;
  return sprite;
}

}  // namespace

// Does not catch the parser's exception for malformed text; Load catches and logs it, and another
// caller must do so itself.
std::vector<FlagPNG> PlanetAssets::DrawFlags(const std::string& json) {
  FlagsDocument document;
  engine::JsonUtility::FromJsonOverwrite(json, document);
  std::vector<FlagPNG> flags;
  for (const FlagDescription& flag : document.Flags) flags.push_back(FlagPNG{flag.File, DrawFlag(flag)});
  return flags;
}

PlanetAssets PlanetAssets::Load() {
  PlanetAssets assets;
  LanguagesDocument languages;
  if (ReadResource("Planet/Languages.json", languages)) {
    for (const LanguageFile& entry : languages.Languages) {
      auto db = std::make_shared<PlanetQuizDB>();
      if (ReadResource(entry.File, *db)) assets.LanguageDbs.push_back(LanguageDatabase{entry.LanguageCode, db});
      // The default is matched by file path, not by language code, and shares its object with the
      // entry in LanguageDbs when that file could be read.
      if (entry.File == languages.Default) assets.DefaultQuizDb = db;
    }
  }
  // Also reached when Default names none of the listed files, so the pointer is never null after
  // Load.
  if (!assets.DefaultQuizDb) assets.DefaultQuizDb = std::make_shared<PlanetQuizDB>();
  ReadResource("Planet/Countries.json", assets.CountriesDB);
  ReadResource("Planet/Route.json", assets.Route);
  if (const std::optional<std::string> flags = engine::Resources::LoadText("Planet/Flags.json")) {
    try {
      assets.Flags = DrawFlags(*flags);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("[PlanetAssets] Planet/Flags.json is not valid: ") + e.what());
    }
  }
  return assets;
}

}  // namespace vta::Planet
