/*
 * Turns the state's requests into changes on the large sticker and the book, and passes the
 * confirm button's click on as a signal.
 */
#include "musicgame/album/View_Album3D.h"

#include "engine/media/images/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/album/AlbumItem.h"
#include "studiokit/app/HostResources.h"

namespace Tessant::Gnombles {

void View_Album3D::ExtendStart() {
  if (unlockConfirmButton) unlockConfirmButton->onClick.AddListener([this] { onStickerConfirm(); });
}

// An empty name takes the picture away without asking the host for one.
void View_Album3D::SetCurrentSticker(const std::string& sprite) {
  if (currentStickerImage) currentStickerImage->sprite = sprite.empty() ? nullptr : StudioKit::LoadHostSprite(sprite);
}

void View_Album3D::SetCurrentStickerEnabled(bool enabled) {
  if (currentStickerPanel) currentStickerPanel->SetActive(enabled);
}

void View_Album3D::UnlockSticker(int index) {
  if (albumItem) albumItem->ShowSticker(index);
}

// Without a book the list is empty, so the caller's index check fails and no flight is attempted.
std::vector<engine::Button*> View_Album3D::GetStickersList() const {
  return albumItem ? albumItem->GetStickerButtons() : std::vector<engine::Button*>{};
}

}  // namespace Tessant::Gnombles
