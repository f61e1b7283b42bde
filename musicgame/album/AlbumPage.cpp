/*
 * Fills one page's widgets from its genre and later updates the counters, the lock and the sticker
 * buttons. Init comes first: it stores the genre and looks up the canvas group that SetActive and
 * IsInteractable work on. Widgets not set in the scene are skipped throughout, so a page template
 * may leave some out.
 */
#include "musicgame/album/AlbumPage.h"

#include "engine/media/drawing/Material.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/util/TextCase.h"
#include "musicgame/album/AlbumTable.h"
#include "studiokit/app/HostResources.h"
#include "studiokit/l10n/Service.h"

namespace Tessant::Gnombles {

namespace {

void ShowSprite(engine::Image* image, const std::string& name) {
  if (!image) return;
  image->Object().SetActive(true);
  // If the sprite does not load, the image keeps the one it had, though its object has already
  // been switched on.
  if (std::shared_ptr<engine::Sprite> sprite = StudioKit::LoadHostSprite(name)) image->sprite = std::move(sprite);
}

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

void AlbumPage::Init(const Genre& pageGenre, int unlockedSticker, int totalStickers) {
  // Only the address is kept, and UpdateStickerCount reads through it later, so the genre must
  // outlive the page and must not move in memory.
  genre = &pageGenre;
  namespace L10n = StudioKit::Localization;
  // The lowercase name serves as the localization key and as the fallback title: without a
  // translation, "Pop" is looked up as "pop" and shown as "POP".
  const std::string key = engine::TextCase::ToLower(pageGenre.name);
  std::string title = key;
  if (L10n::Service* service = L10n::Service::Instance())
    if (std::optional<std::string> text = service->GetText(key)) title = *text;
  SetText(genreTitleText.Get(), engine::TextCase::ToUpper(title));
  if (addStickerButton)
    if (auto* image = addStickerButton->GetComponent<engine::Image>())
      if (auto sprite = StudioKit::LoadHostSprite(pageGenre.addStickerSprite)) image->sprite = std::move(sprite);
  SetColors(pageGenre);
  canvasGroup = GetComponent<engine::CanvasGroup>();
  // Pop and Rock are the ends of the page order, so Pop hides its backward arrow and Rock its
  // forward arrow.
  if (pageGenre.type == GenreType::Pop) {
    if (backwardImage) backwardImage->Object().SetActive(false);
  } else {
    SetBackwardImage(pageGenre.forwardSprite);
  }
  if (pageGenre.type == GenreType::Rock) {
    if (forwardImage) forwardImage->Object().SetActive(false);
  } else {
    SetForwardImage(pageGenre.forwardSprite);
  }
  UpdateStickerCount(unlockedSticker);
  SetText(totalStickersText.Get(), std::to_string(totalStickers));
  if (pageGenre.GetLockedStickersCount() == 0 && addStickerLock) addStickerLock->Object().SetActive(true);
}

void AlbumPage::SetColors(const Genre& pageGenre) {
  if (stickerCountImage) stickerCountImage->color = pageGenre.secondaryColor;
  if (genreTitleBackground) genreTitleBackground->color = pageGenre.secondaryColor;
  if (engine::Text* title = genreTitleText.Get()) {
    // A title without a material gets its own here, since the underlay colour is set on the
    // material and not on the text.
    if (!title->material) title->material = std::make_shared<engine::Material>();
    title->material->SetColor("_UnderlayColor", pageGenre.tertiaryColor);
  }
  if (addStickerText) addStickerText->color = pageGenre.mainColor;
  if (addStickerArrow) addStickerArrow->color = pageGenre.mainColor;
}

void AlbumPage::UpdateStickerCount(int unlockedSticker) {
  // The genre is null until Init has run. The lock is only ever switched on here, never off.
  if (genre && genre->GetLockedStickersCount() == 0 && addStickerLock) addStickerLock->Object().SetActive(true);
  SetText(unlockedStickersText.Get(), std::to_string(unlockedSticker));
}

// Changes only whether the page responds to touches, not whether it is visible. Before Init there
// is no canvas group and the call has no effect.
void AlbumPage::SetActive(bool value) {
  if (canvasGroup) canvasGroup->interactable = value;
}

bool AlbumPage::IsInteractable() const { return canvasGroup && canvasGroup->interactable; }

void AlbumPage::ShowGraphics(int index, const std::string& sprite) {
  // A genre may list more stickers than the page has buttons; the surplus indices are ignored.
  if (index < 0 || index >= static_cast<int>(stickerButton.size()) || !stickerButton[index]) return;
  engine::Button* button = stickerButton[index].Get();
  if (auto* image = button->GetComponent<engine::Image>())
    if (auto loaded = StudioKit::LoadHostSprite(sprite)) image->sprite = std::move(loaded);
  button->Object().SetActive(true);
}

void AlbumPage::SetBackwardImage(const std::string& sprite) { ShowSprite(backwardImage.Get(), sprite); }

void AlbumPage::SetForwardImage(const std::string& sprite) { ShowSprite(forwardImage.Get(), sprite); }

}  // namespace Tessant::Gnombles
