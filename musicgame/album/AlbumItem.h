#pragma once
// The 3D sticker album: a cover and five leaves, one per genre (Pop, Techno, Country, Funk, Rock), turned
// by the book's animator. The book turns one leaf at a time with the page arrows or goes straight to a
// genre with the tabs on its edge, builds each page's interface the first time the page is reached, shows
// the unlocked stickers on it and reports taps on stickers and on the add-sticker button. While a turn
// animates every turn request is ignored, and a page takes touches only while it is open and still.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "musicgame/app/Types.h"

namespace engine {
class Animator;
class Button;
class Canvas;
}

namespace Tessant::Gnombles {

class AlbumPage;
class AlbumTable;
class AnimationCompleteEvent;
class MouseAction;
struct Genre;

class AlbumItem : public engine::Component {
 public:
  // Settings: the cover and the genre tabs, one world-space canvas per leaf, the page template.
  engine::Ref<MouseAction> coverAction, popAction, technoAction, countryAction, funkAction, rockAction;
  engine::Ref<engine::Canvas> popPage, technoPage, countryPage, funkPage, rockPage;
  std::string pageTemplate;

  // A sticker slot was tapped (or the book opened at a sticker): the slot index.
  engine::Signal<int> onStickerSelected;
  engine::Signal<> onAddSticker;

  // The pages in page order.
  static constexpr std::array<GenreType, 5> kPageOrder{GenreType::Pop, GenreType::Techno, GenreType::Country,
                                                       GenreType::Funk, GenreType::Rock};

  void Start() override;

  void SetAlbumTable(AlbumTable* table) { albumTable = table; }
  // A press on the cover opens the book at the Pop page, once.
  void AddCoverAction();
  void Forward();
  void Backward();
  // The page arrows: the page stops taking touches, then the book turns.
  void Forward(AlbumPage* albumPage);
  void Backward(AlbumPage* albumPage);
  // Opens the book at a genre; once it has opened, a slot of 0 or more is raised as onStickerSelected.
  void ShowPageWithSticker(GenreType genreType, int index);
  void SetPopPage() { ShowPageWithSticker(GenreType::Pop, -1); }
  void SetTechnoPage() { ShowPageWithSticker(GenreType::Techno, -1); }
  void SetCountryPage() { ShowPageWithSticker(GenreType::Country, -1); }
  void SetFunkPage() { ShowPageWithSticker(GenreType::Funk, -1); }
  void SetRockPage() { ShowPageWithSticker(GenreType::Rock, -1); }

  void SetPage(GenreType genreType, bool active);
  void CreatePageUI(GenreType genreType, bool active);
  void ShowUnlockedStickers(const Genre& genre);
  void DisablePages();
  void SetPageInteractive(GenreType genreType);
  // Shows the sticker of that slot on the open page.
  void ShowSticker(int index);
  // Writes the album-wide unlocked count into every page interface.
  void UpdateStickerCount(int count);

  GenreType GetGenreType() const { return page; }
  AlbumPage* GetAlbumPage(GenreType genreType) const;
  engine::Canvas* GetAlbumCanvas(GenreType genreType) const;
  std::vector<engine::Button*> GetStickerButtons() const;
  std::string GetStickerSprite(int index) const;

 private:
  void OnCoverPressed();
  bool Turning();
  // The animation of `trigger`, then `then` once it has played out.
  void Turn(const char* trigger, std::function<void()> then);
  engine::Ref<AlbumPage>* Slot(GenreType genreType);

  AlbumTable* albumTable = nullptr;
  engine::Ref<AlbumPage> popUI, technoUI, countryUI, funkUI, rockUI;
  GenreType page = GenreType::None;
  engine::Ref<engine::Animator> animator;
  engine::Ref<AnimationCompleteEvent> animationCompleteEvent;
  std::vector<engine::Connection> m_connections;
  engine::Connection m_cover;
};

}  // namespace Tessant::Gnombles
