#pragma once
// The story document's records that name pictures, sounds, fonts, colours and texts. The loaders fill
// the records' loaded parts (sprites, clips, font names); the renderers read them.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/math/Math.h"
#include "storyplayer/model/StoryLanguage.h"

namespace engine {
class Sprite;
class AudioClip;
}  // namespace engine

namespace vta {

enum class StoryResourceKind { Image = 0, Sound = 1 };
const char* ToString(StoryResourceKind kind);

// A colour written as six or eight hexadecimal digits ("RRGGBB" or "RRGGBBAA", "#" allowed in front).
// Opaque black is the "no colour" value: it is never drawn.
struct StoryColor {
  static constexpr engine::Color NoColor{0, 0, 0, 1};

  std::string RGB;
  // Not in the document: set from RGB after reading.
  engine::Color Color = NoColor;

  static StoryColor White();
  // The colour of a hexadecimal text; false (and `out` unchanged) when the text is not 6 or 8 digits.
  static bool ParseHex(std::string_view text, engine::Color& out);
  bool IsValid() const;
  operator engine::Color() const { return Color; }

  void OnAfterDeserialize();
  void OnBeforeSerialize();
  VTA_FIELDS(RGB)
};

// A picture or a sound in a downloaded bundle. Empty (no URL) means "left out".
class StoryResource {
 public:
  virtual ~StoryResource() = default;

  std::string URL;
  std::string AssetName;
  std::string ObjectName;

  virtual StoryResourceKind Kind() const = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Unload() = 0;

  bool IsEmpty() const { return URL.empty(); }
  std::string UniqueIdentifier() const { return URL + ObjectName + AssetName; }
  std::string ToString() const { return vta::ToString(Kind()); }
  bool Equals(const StoryResource& other) const;
  size_t Hash() const;
};

struct StoryResourceHash {
  size_t operator()(const StoryResource* r) const { return r ? r->Hash() : 0; }
};
struct StoryResourceEqual {
  bool operator()(const StoryResource* a, const StoryResource* b) const {
    return a == b || (a && b && a->Equals(*b));
  }
};

struct StorySpriteSheetSliceAttributes {
  int SingleImageWidth = 0;
  int SingleImageHeight = 0;
  int NumberOfImages = 0;
  VTA_FIELDS(SingleImageWidth, SingleImageHeight, NumberOfImages)
};

struct StorySpriteSheetAnimationAttributes {
  int Delay = 100;
  int LoopEndWaitTime = 0;
  bool Loop = true;
  float DelayInSeconds() const { return static_cast<float>(Delay) / 1000.0f; }
  float LoopEndWaitTimeInSeconds() const { return static_cast<float>(LoopEndWaitTime) / 1000.0f; }
  VTA_FIELDS(Delay, LoopEndWaitTime, Loop)
};

// The older form of the sheet settings; upgraded after reading.
struct StorySpritesheetDeprecatedAttributes {
  int SingleImageWidth = 0;
  int SingleImageHeight = 0;
  int NumberOfImages = 0;
  int Delay = 100;
  int LoopEndWaitTime = 0;
  bool Loop = true;
  VTA_FIELDS(SingleImageWidth, SingleImageHeight, NumberOfImages, Delay, LoopEndWaitTime, Loop)
};

enum class StorySpriteSheetType { Slice = 0, Presliced = 1 };

class StoryImageResource : public StoryResource {
 public:
  StoryColor Tint = StoryColor::White();
  bool IsSpritesheet = false;
  StorySpritesheetDeprecatedAttributes SpritesheetAttributes;
  StorySpriteSheetSliceAttributes Slice;
  StorySpriteSheetAnimationAttributes Animation;
  StorySpriteSheetType SpriteSheetType = StorySpriteSheetType::Slice;
  std::vector<std::string> InnerSpriteNames;

  // Not in the document: the loaded sprites in frame order.
  std::vector<std::shared_ptr<engine::Sprite>> Sprites;

  StoryResourceKind Kind() const override { return StoryResourceKind::Image; }
  bool IsLoaded() const override { return !Sprites.empty(); }
  void Unload() override { Sprites.clear(); }
  std::shared_ptr<engine::Sprite> MainSprite() const { return Sprites.empty() ? nullptr : Sprites.front(); }

  void OnAfterDeserialize();
  VTA_FIELDS(URL, AssetName, ObjectName, Tint, IsSpritesheet, SpritesheetAttributes, Slice, Animation,
             SpriteSheetType, InnerSpriteNames)
};

class StoryAudioResource : public StoryResource {
 public:
  float Volume = 1.0f;

  // Not in the document.
  std::shared_ptr<engine::AudioClip> Clip;
  // True: played on the persistent player, so a page change does not cut it.
  bool PreventTransitionSoundCut = false;

  StoryResourceKind Kind() const override { return StoryResourceKind::Sound; }
  bool IsLoaded() const override { return Clip != nullptr; }
  void Unload() override { Clip.reset(); }

  VTA_FIELDS(URL, AssetName, ObjectName, Volume)
};

enum class StoryFontType { None = 0, Arial = 1, Londrina = 2, CoolCrayon = 3, LobsterRegular = 4, SourceSansPro = 5 };
const char* ToString(StoryFontType type);

// One of the player's built-in fonts; never downloaded.
struct StoryFontResource {
  StoryFontType Type = StoryFontType::None;
  // Not in the document: the engine font name, from the player's built-in font table.
  std::string FontAsset;

  static StoryFontResource Londrina() { return StoryFontResource{StoryFontType::Londrina, {}}; }
  bool IsValid() const { return Type != StoryFontType::None; }
  std::string ToString() const;

  VTA_FIELDS(Type)
};

// A text style whose unset values come from the next style of its fallback chain.
class StoryTextAttributes {
 public:
  StoryFontResource _Font;
  int _FontSize = -1;
  int _MinSize = -1;
  int _MaxSize = -1;
  StoryColor _Color;

  static StoryTextAttributes AttributesRecommendedByDefault();

  // Not in the document: the style unset values fall back to (not owned; null ends the chain).
  void SetDefault(const StoryTextAttributes* fallback) { m_fallback = fallback; }
  const StoryTextAttributes* Default() const { return m_fallback; }

  // Effective values along the chain; none (an invalid record) or 0 when the chain ends.
  StoryFontResource Font() const;
  StoryColor Color() const;
  int FontSize() const;
  int MinSize() const;
  int MaxSize() const;

  VTA_FIELDS(_Font, _FontSize, _MinSize, _MaxSize, _Color)

 private:
  int FirstSizeAbove0(int StoryTextAttributes::*size) const;
  const StoryTextAttributes* m_fallback = nullptr;
};

struct StoryStringTranslation {
  StoryLanguage Language = StoryLanguage::English;
  std::string Value;
  VTA_FIELDS(Language, Value)
};

// The display language of the play in progress (English before any).
StoryLanguage CurrentStoryDisplayLanguage();

struct StoryString {
  std::string Value;
  std::vector<StoryStringTranslation> Translations;

  // The first translation into the current display language (even an empty one), else Value.
  const std::string& ValueForCurrentContext() const;
  bool IsEmpty() const { return Value.empty(); }
  const std::string& ToString() const { return Value; }

  VTA_FIELDS(Value, Translations)
};

struct StoryText {
  StoryString _String;
  StoryTextAttributes UserDefinedAttributes;

  const std::string& String() const { return _String.ValueForCurrentContext(); }
  operator const std::string&() const { return String(); }
  bool IsEmpty() const { return _String.Value.empty(); }
  StoryTextAttributes& Attributes() { return UserDefinedAttributes; }
  const StoryTextAttributes& Attributes() const { return UserDefinedAttributes; }
  void SetDefaultAttributes(const StoryTextAttributes* attributes) { UserDefinedAttributes.SetDefault(attributes); }

  VTA_FIELDS(_String, UserDefinedAttributes)
};

}  // namespace vta
