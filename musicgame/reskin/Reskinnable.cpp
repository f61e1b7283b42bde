/*
 * Maps an instrument's data to colours, resource names and texts, and applies them to the scene's
 * components. Start fetches the current instrument and calls the virtual Reskin, where each
 * element does its own part. Elements that show something change it there at once; those that hold
 * a list only remember the matching entry in m_current, and their enable and unlock methods act on
 * it later. Those later calls do nothing until Reskin has found a match.
 */
#include "musicgame/reskin/Reskinnable.h"

#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Image.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/reskin/GnomblesInstrument.h"
#include "musicgame/reskin/UnlockableGnomble.h"
#include "studiokit/app/HostResources.h"
#include "studiokit/l10n/Catalog.h"
#include "studiokit/l10n/Service.h"

namespace Tessant::Gnombles {

namespace {

// A missing service and a missing text both give an empty string, so callers need no check of
// their own.
std::string Localized(const std::string& key) {
  StudioKit::Localization::Service* texts = StudioKit::Localization::Service::Instance();
  return texts ? texts->GetText(key).value_or(std::string()) : std::string();
}

// The last entry whose type matches.
template <class T, class TypeOf>
engine::Ref<T> LastOfType(const std::vector<engine::Ref<T>>& list, InstrumentType type, TypeOf typeOf) {
  // The loop does not stop at a match, so a later one replaces an earlier one: if the first and
  // third entries have the type, the third is returned. References that hold no object are
  // skipped, and without a match the result is an empty reference.
  engine::Ref<T> found;
  for (const engine::Ref<T>& entry : list)
    if (T* e = entry.Get(); e && typeOf(*e) == type) found = entry;
  return found;
}

}  // namespace

engine::Color ColorOf(const InstrumentData& instrument, ReskinColorType type) {
  switch (type) {
    case ReskinColorType::Secondarycolor: return instrument.secondaryColor;
    case ReskinColorType::TertiaryColor: return instrument.tertiaryColor;
    // Covers MainColor as well as values outside the enum.
    default: return instrument.mainColor;
  }
}

std::string SpriteOf(const InstrumentData& instrument, ReskinSpriteType type) {
  switch (type) {
    case ReskinSpriteType::BannerBorder: return instrument.bannerTexture;
    case ReskinSpriteType::GnombleFace: return instrument.gnombleFaceSprite;
    case ReskinSpriteType::EduContentPopup: return instrument.eduPopupSprite;
    case ReskinSpriteType::LockedGnombleSprite: return instrument.lockedGnombleImage;
    case ReskinSpriteType::UnlockedGnombleSprite: return instrument.unlockedGnombleImage;
    case ReskinSpriteType::LockedLockSprite: return instrument.lockLockedSprite;
    case ReskinSpriteType::UnlockedLockSprite: return instrument.lockUnlockedSprite;
    case ReskinSpriteType::UnlockBg: return instrument.unlockBg;
    case ReskinSpriteType::ScanBg: return instrument.scanBackground;
  }
  // Reached only by a value without a case; Reskin takes the empty name as a sign to leave the
  // image alone.
  return {};
}

std::string MaterialOf(const InstrumentData& instrument, ReskinMaterialType type) {
  switch (type) {
    case ReskinMaterialType::Pentagram: return instrument.pentagramMaterial;
    case ReskinMaterialType::String: return instrument.stringMaterial;
    case ReskinMaterialType::Button: return instrument.buttonMaterial;
  }
  return {};
}

void ReskinnableElement::Start() {
  ApplicationController* app = ApplicationController::Instance();
  // Runs once per start, so a change of instrument after that reaches the element only if Reskin
  // is called again.
  if (const InstrumentData* instrument = app ? app->GetCurrentInstrumentData() : nullptr) Reskin(*instrument);
}

void ReskinnableElement::Reskin(const InstrumentData&) {}

void ReskinnableColor::Reskin(const InstrumentData& instrument) {
  if (engine::Image* image = imageComponent.Get()) image->color = ColorOf(instrument, colorType);
}

void ReskinnableSprite::Reskin(const InstrumentData& instrument) {
  const std::string name = SpriteOf(instrument, spriteType);
  engine::Image* image = imageComponent.Get();
  // An instrument may leave a sprite name empty; the image then keeps the sprite it has.
  if (name.empty() || !image) return;
  // The image is changed only after a successful load, so a failed one leaves the old sprite
  // instead of a blank image.
  if (std::shared_ptr<engine::Sprite> sprite = StudioKit::LoadHostSprite(name)) image->sprite = std::move(sprite);
}

void ReskinnableMaterial::Reskin(const InstrumentData& instrument) {
  const std::string name = MaterialOf(instrument, materialType);
  engine::Renderer* renderer = rendererComponent.Get();
  // As with sprites, an empty name or a failed load leaves the renderer's present material in
  // place.
  if (name.empty() || !renderer) return;
  if (std::shared_ptr<engine::Material> material = StudioKit::LoadHost<engine::Material>(name))
    renderer->SetMaterial(std::move(material));
}

void ReskinnableTextPro::Reskin(const InstrumentData& instrument) {
  namespace L10n = StudioKit::Localization;
  // Kept before anything else, because setting a text below can lead the localizer to call
  // UpdateColor, which needs the instrument. It is a borrowed pointer, so the instrument data must
  // outlive this element or its last use here.
  m_instrument = &instrument;
  L10n::Music::LocalizerTextPro* text = localizer.Get();
  if (!text) return;
  switch (localizationKey) {
    case LocalizationKeyType::GnombleUnlocked:
      // The name is translated and upper-cased before it goes into the translated pattern, so the
      // pattern's own letters keep their case. The result is finished text and goes to UpdateText;
      // the variant with stars keeps the name's case.
      text->UpdateText(L10n::Message::Format(Localized("gnomble_unlock").c_str(),
                                             L10n::ApplyCase(Localized(instrument.gnombleNameKey), L10n::TextCase::Upper)));
      break;
    case LocalizationKeyType::GnombleUnlockedWithStars:
      text->UpdateText(
          L10n::Message::Format(Localized("gnomble_unlock_stars").c_str(), Localized(instrument.gnombleNameKey)));
      break;
    // This case and the next two pass on a key rather than a finished text, and leave the lookup
    // to the localizer.
    case LocalizationKeyType::InstrumentUnlocked: text->UpdateLocalization(instrument.instrumentUnlockedKey); break;
    case LocalizationKeyType::EduContentTitle: text->UpdateLocalization(instrument.eduTitle); break;
    case LocalizationKeyType::EduContentBody: text->UpdateLocalization(instrument.eduBody); break;
    default: break;
  }
}

void ReskinnableTextPro::UpdateColor(engine::Text& component, const std::string& text) {
  if (!reskinColor) return;
  if (!m_instrument) {
    // The localizer may set its text before this element's own start.
    ApplicationController* app = ApplicationController::Instance();
    m_instrument = app ? app->GetCurrentInstrumentData() : nullptr;
    // Without an instrument neither colour nor text is touched; the pointer stays null, so the
    // next call looks again.
    if (!m_instrument) return;
  }
  component.color = ColorOf(*m_instrument, colorType);
  component.text = text;
}

void ReskinnableStage::Reskin(const InstrumentData& instrument) {
  // Only chooses the stage. No object is switched on or off until SetStageEnabled is called, and
  // an instrument without a stage clears the earlier choice.
  m_current = LastOfType(stages, instrument.type, [](const GnombleStage& s) { return s.type; });
}

void ReskinnableStage::SetStageEnabled(bool enabled) {
  if (GnombleStage* stage = m_current.Get()) stage->Object().SetActive(enabled);
}

void ReskinnableUnlockableInstrument::Reskin(const InstrumentData& instrument) {
  m_current = LastOfType(instruments, instrument.type, [](const GnomblesInstrument& i) { return i.type; });
}

void ReskinnableUnlockableInstrument::SetUnlockableInstrumentEnabled(bool enabled) {
  GnomblesInstrument* current = m_current.Get();
  if (!current) return;
  // The parent is switched, so everything else under it appears and disappears with the
  // instrument; an instrument without a parent is left as it is.
  if (engine::Transform* parent = current->GetTransform().Parent())
    parent->Object().SetActive(enabled);
}

void ReskinnableUnlockableGnomble::Reskin(const InstrumentData& instrument) {
  m_current = LastOfType(gnombles, instrument.type, [](const UnlockableGnomble& g) { return g.instrument; });
}

void ReskinnableUnlockableGnomble::SetUnlockableGnombleEnabled(bool enabled) {
  if (UnlockableGnomble* gnomble = m_current.Get()) gnomble->Object().SetActive(enabled);
}

void ReskinnableUnlockableGnomble::UnlockGraphics() {
  // Passes the call on to the chosen figure, which recolours its renderers and clears its lock
  // flag.
  if (UnlockableGnomble* gnomble = m_current.Get()) gnomble->UnlockGraphics();
}

}  // namespace Tessant::Gnombles
