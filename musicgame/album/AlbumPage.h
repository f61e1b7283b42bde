#pragma once
// The interface of one album page, laid on its leaf of the book: the genre's title, the page arrows, one
// button per sticker slot (switched on when its sticker is shown), the album-wide sticker counters and
// the add-sticker button with its lock.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}

namespace Tessant::Gnombles {

struct Genre;

class AlbumPage : public engine::Component {
 public:
  // Settings.
  engine::Ref<engine::Image> genreTitleBackground;
  engine::Ref<engine::Text> genreTitleText;
  engine::Ref<engine::Image> backwardImage, forwardImage;
  engine::Ref<engine::Button> backwardButton, forwardButton;
  std::vector<engine::Ref<engine::Button>> stickerButton;
  engine::Ref<engine::Button> addStickerButton;
  engine::Ref<engine::Image> stickerCountImage;
  engine::Ref<engine::Text> unlockedStickersText, totalStickersText, addStickerText;
  engine::Ref<engine::Image> addStickerArrow, addStickerLock;

  // Title, colours, arrows and counters for the page's genre; both counters count the whole album.
  void Init(const Genre& genre, int unlockedSticker, int totalStickers);
  void SetColors(const Genre& genre);
  // The album-wide unlocked count, and the lock when the page has no locked sticker left.
  void UpdateStickerCount(int unlockedSticker);
  // The page takes touches (its canvas group's interactable flag).
  void SetActive(bool value);
  // Shows the sticker picture on the slot's button and switches the button on.
  void ShowGraphics(int index, const std::string& sprite);
  void SetBackwardImage(const std::string& sprite);
  void SetForwardImage(const std::string& sprite);

  engine::Button* GetBackwardButton() const { return backwardButton.Get(); }
  engine::Button* GetForwardButton() const { return forwardButton.Get(); }
  engine::Button* GetAddStickerButton() const { return addStickerButton.Get(); }
  const std::vector<engine::Ref<engine::Button>>& GetStickerButtons() const { return stickerButton; }
  const Genre* GetGenre() const { return genre; }
  bool IsInteractable() const;

 private:
  const Genre* genre = nullptr;
  engine::Ref<engine::CanvasGroup> canvasGroup;
};

}  // namespace Tessant::Gnombles
