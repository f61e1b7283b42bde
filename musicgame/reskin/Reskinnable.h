#pragma once
// Re-skinning: the music screens exist once and take the look of the character in focus. Each re-skin
// component, once when its scene starts, takes the current instrument's colours, sprites, materials or
// texts, or picks among its objects the stage, instrument or figure of that instrument. Without a character
// in focus a re-skin component leaves its scene as built.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "studiokit/l10n/Localizers.h"

namespace engine {
class Image;
class Renderer;
}  // namespace engine

namespace Tessant::Gnombles {

struct InstrumentData;
class GnombleStage;
class GnomblesInstrument;
class UnlockableGnomble;

enum class ReskinColorType { MainColor = 0, Secondarycolor = 1, TertiaryColor = 2 };
enum class ReskinMaterialType { Pentagram = 0, String = 1, Button = 2 };
enum class ReskinSpriteType {
  BannerBorder = 0,
  GnombleFace = 1,
  EduContentPopup = 2,
  LockedGnombleSprite = 3,
  UnlockedGnombleSprite = 4,
  LockedLockSprite = 5,
  UnlockedLockSprite = 6,
  UnlockBg = 7,
  ScanBg = 8
};
enum class LocalizationKeyType {
  GnombleUnlocked = 0,
  InstrumentUnlocked = 1,
  EduContentTitle = 2,
  EduContentBody = 3,
  GnombleUnlockedWithStars = 4,
  None = 10
};

// The instrument's colour of that slot (mainColor for a value outside the three).
engine::Color ColorOf(const InstrumentData& instrument, ReskinColorType type);
// The resource name of the instrument's sprite or material of that type (empty for a value outside them).
std::string SpriteOf(const InstrumentData& instrument, ReskinSpriteType type);
std::string MaterialOf(const InstrumentData& instrument, ReskinMaterialType type);

// The base: re-skins itself once when it starts, with the current instrument. The kit's rich-text localizer
// hands the texts it sets to the re-skin element beside it (UpdateColor), which only text re-skins use.
class ReskinnableElement : public StudioKit::Localization::Music::ReskinnableText {
 public:
  void Start() override;
  virtual void Reskin(const InstrumentData& instrument);
  void UpdateColor(engine::Text&, const std::string&) override {}
};

class ReskinnableColor : public ReskinnableElement {
 public:
  engine::Ref<engine::Image> imageComponent;
  ReskinColorType colorType = ReskinColorType::MainColor;
  void Reskin(const InstrumentData& instrument) override;
};

class ReskinnableSprite : public ReskinnableElement {
 public:
  engine::Ref<engine::Image> imageComponent;
  ReskinSpriteType spriteType = ReskinSpriteType::BannerBorder;
  void Reskin(const InstrumentData& instrument) override;
};

class ReskinnableMaterial : public ReskinnableElement {
 public:
  engine::Ref<engine::Renderer> rendererComponent;
  ReskinMaterialType materialType = ReskinMaterialType::Pentagram;
  void Reskin(const InstrumentData& instrument) override;
};

class ReskinnableTextPro : public ReskinnableElement {
 public:
  engine::Ref<StudioKit::Localization::Music::LocalizerTextPro> localizer;
  LocalizationKeyType localizationKey = LocalizationKeyType::None;
  bool reskinColor = false;
  ReskinColorType colorType = ReskinColorType::MainColor;

  void Reskin(const InstrumentData& instrument) override;
  // Only with reskinColor: the text takes the kept instrument's colour, and the text.
  void UpdateColor(engine::Text& component, const std::string& text) override;

 private:
  const InstrumentData* m_instrument = nullptr;
};

// Picks the last entry of its list whose type is the instrument's (none when no entry matches).
class ReskinnableStage : public ReskinnableElement {
 public:
  std::vector<engine::Ref<GnombleStage>> stages;
  void Reskin(const InstrumentData& instrument) override;
  GnombleStage* Current() const { return m_current.Get(); }
  // Switches the current stage's object.
  void SetStageEnabled(bool enabled);

 private:
  engine::Ref<GnombleStage> m_current;
};

class ReskinnableUnlockableInstrument : public ReskinnableElement {
 public:
  std::vector<engine::Ref<GnomblesInstrument>> instruments;
  void Reskin(const InstrumentData& instrument) override;
  GnomblesInstrument* Current() const { return m_current.Get(); }
  // Switches the parent object of the current instrument.
  void SetUnlockableInstrumentEnabled(bool enabled);

 private:
  engine::Ref<GnomblesInstrument> m_current;
};

class ReskinnableUnlockableGnomble : public ReskinnableElement {
 public:
  std::vector<engine::Ref<UnlockableGnomble>> gnombles;
  void Reskin(const InstrumentData& instrument) override;
  UnlockableGnomble* Current() const { return m_current.Get(); }
  void SetUnlockableGnombleEnabled(bool enabled);
  void UnlockGraphics();

 private:
  engine::Ref<UnlockableGnomble> m_current;
};

}  // namespace Tessant::Gnombles
