#pragma once
// The album screen's view: the book, the large sticker being presented with its confirm button, the
// keep-playing panel, the sticker-pack purchase (popup, pack, not-enough-stars popup) and the star counter.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/ui/UIObject.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class Button;
class Image;
class Text;
}

namespace Tessant::Gnombles {

class AlbumItem;
class ScoreVisualizer;
class StickerPack;

class View_Album3D : public StudioKit::Music::UIView {
 public:
  engine::Ref<AlbumItem> albumItem;
  // Shown while a new sticker is presented (it keeps the child from leaving), hidden otherwise.
  engine::Ref<engine::SceneObject> disableHomeButton;
  engine::Ref<ScoreVisualizer> scoreVisualizer;
  engine::Ref<engine::SceneObject> currentStickerPanel;
  engine::Ref<engine::Image> currentStickerImage;
  engine::Ref<engine::Button> unlockConfirmButton;
  engine::Ref<engine::SceneObject> keepPlayingPanel;
  engine::Ref<StudioKit::Music::UIObject> addStickerPanel;
  engine::Ref<StudioKit::Music::UIPopup> addStickerPopup;
  engine::Ref<engine::Text> addStickerText, starText;
  engine::Ref<engine::SceneObject> stickerPackPanel;
  engine::Ref<StickerPack> stickerPack;
  engine::Ref<StudioKit::Music::UIObject> notEnoughPanel;
  engine::Ref<StudioKit::Music::UIPopup> notEnoughPopup;
  // Told when a purchase could not be saved (nothing was bought, no star spent).
  engine::Ref<StudioKit::Music::UIPopup> saveErrorPopup;

  engine::Signal<> onHomeSelected, onStickerConfirm, onKeepPlayingSelected, onKeepPlayingAborted;

  void ExtendStart() override;
  void SelectHome() { onHomeSelected(); }
  void SelectKeepPlaying() { onKeepPlayingSelected(); }
  void SelectKeepPlayingAbort() { onKeepPlayingAborted(); }
  void SetCurrentSticker(const std::string& sprite);
  void SetCurrentStickerEnabled(bool enabled);
  // Shows that slot's sticker on the book's open page.
  void UnlockSticker(int index);
  // The open page's slot buttons.
  std::vector<engine::Button*> GetStickersList() const;
};

}  // namespace Tessant::Gnombles
