/*
 * Drives the album book by pairing each animator turn with a change of the current page. A turn
 * request first goes through SetPage, which builds the target page if needed, fills in its
 * unlocked stickers and switches touches off on every page; the callback at the end of the
 * animation then switches them on for the open page alone. The member page therefore already names
 * the target while the leaf is still moving. Start has to run before any turn, since it creates
 * the component that plays the animations and reports their end.
 */
#include "musicgame/album/AlbumItem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/album/AlbumPage.h"
#include "musicgame/album/AlbumTable.h"
#include "musicgame/game/GameController.h"
#include "musicgame/ui/AnimationCompleteEvent.h"

namespace Tessant::Gnombles {

namespace {

// Gives -1 for None, the closed book, which lets Forward reach Pop with the same at + 1 step it
// uses between pages.
int PageIndex(GenreType genreType) {
  for (size_t i = 0; i < AlbumItem::kPageOrder.size(); ++i)
    if (AlbumItem::kPageOrder[i] == genreType) return static_cast<int>(i);
  return -1;
}

}  // namespace

void AlbumItem::Start() {
  page = GenreType::None;
  animator = GetComponent<engine::Animator>();
  animationCompleteEvent = Object().AddComponent<AnimationCompleteEvent>();
  const std::pair<engine::Ref<MouseAction>*, void (AlbumItem::*)()> tabs[] = {
      {&popAction, &AlbumItem::SetPopPage},   {&technoAction, &AlbumItem::SetTechnoPage},
      {&countryAction, &AlbumItem::SetCountryPage}, {&funkAction, &AlbumItem::SetFunkPage},
      {&rockAction, &AlbumItem::SetRockPage}};
  // Tabs that are not set in the scene are skipped. The handler is captured by value because the
  // table is local to Start.
  for (auto [action, handler] : tabs)
    if (MouseAction* tab = action->Get()) m_connections.push_back(tab->onMouseDown.ConnectScoped([this, handler] { (this->*handler)(); }));
}

void AlbumItem::AddCoverAction() {
  // Storing the connection in m_cover replaces an earlier one, so repeated calls leave a single
  // cover handler.
  if (MouseAction* cover = coverAction.Get()) m_cover = cover->onMouseDown.ConnectScoped([this] { OnCoverPressed(); });
}

void AlbumItem::OnCoverPressed() {
  // A press during a turn leaves the connection in place, so a later press can still open the
  // book.
  if (Turning()) return;
  m_cover = engine::Connection();
  Forward();
}

bool AlbumItem::Turning() { return animationCompleteEvent && animationCompleteEvent->IsRunning(); }

void AlbumItem::Turn(const char* trigger, std::function<void()> then) {
  if (!animationCompleteEvent) return;
  animationCompleteEvent->TriggerAnimation(engine::Animator::StringToHash(trigger), std::move(then));
}

// From the closed book -1 + 1 selects Pop, and from Techno 1 + 1 selects Country. On Rock there is
// no next index, so page keeps its value.
void AlbumItem::Forward() {
  if (Turning()) return;
  const int at = PageIndex(page);
  if (at + 1 < static_cast<int>(kPageOrder.size())) SetPage(kPageOrder[at + 1], true);
  // The callback can read page this late because turn requests are refused until the animation has
  // ended.
  Turn("Forward", [this] {
    animationCompleteEvent->ClearEvents();
    SetPageInteractive(page);
  });
}

void AlbumItem::Backward() {
  if (Turning()) return;
  const int at = PageIndex(page);
  // Pop and the closed book have no page before them, so page stays as it is; from Funk, 3 - 1
  // selects Country.
  if (at > 0) SetPage(kPageOrder[at - 1], true);
  Turn("Backward", [this] {
    animationCompleteEvent->ClearEvents();
    SetPageInteractive(page);
  });
}

void AlbumItem::Forward(AlbumPage* albumPage) {
  // If a turn is already running, the call below does nothing and that turn's callback decides
  // which page takes touches.
  if (albumPage) albumPage->SetActive(false);
  Forward();
}

void AlbumItem::Backward(AlbumPage* albumPage) {
  if (albumPage) albumPage->SetActive(false);
  Backward();
}

void AlbumItem::ShowPageWithSticker(GenreType genreType, int index) {
  if (Turning()) return;
  const int target = PageIndex(genreType);
  // None has no leaf to open: it is only recorded as the current page, without an animation.
  if (target < 0) {
    page = genreType;
    return;
  }
  // The leaves turned over show their stickers too.
  for (int i = 0; i < target; ++i) SetPage(kPageOrder[i], false);
  // The genre's name is the animator trigger, so the animator needs one trigger per genre with
  // exactly that name. The temporary string lives long enough because Turn hashes it before
  // returning.
  Turn(ToString(genreType).c_str(), [this, genreType, index] {
    if (index >= 0) onStickerSelected(index);
    animationCompleteEvent->ClearEvents();
    SetPageInteractive(genreType);
  });
  SetPage(genreType, true);
}

// Returns the address of the member rather than its content so that CreatePageUI can fill an empty
// slot.
engine::Ref<AlbumPage>* AlbumItem::Slot(GenreType genreType) {
  switch (genreType) {
    case GenreType::Pop: return &popUI;
    case GenreType::Techno: return &technoUI;
    case GenreType::Country: return &countryUI;
    case GenreType::Funk: return &funkUI;
    case GenreType::Rock: return &rockUI;
    case GenreType::None: break;
  }
  return nullptr;
}

// An inactive page is prepared without becoming the current one. Stickers are shown again on each
// visit, so those unlocked since the page was built appear too. DisablePages comes last and also
// switches off the page just made active, which stays untouchable until the turn's callback.
void AlbumItem::SetPage(GenreType genreType, bool active) {
  if (active) page = genreType;
  if (genreType == GenreType::None) return;
  CreatePageUI(genreType, active);
  if (albumTable)
    if (const Genre* genre = albumTable->GetGenre(genreType)) ShowUnlockedStickers(*genre);
  DisablePages();
}

void AlbumItem::CreatePageUI(GenreType genreType, bool active) {
  engine::Ref<AlbumPage>* slot = Slot(genreType);
  if (!slot) return;
  // The listeners are added only in this branch, once per page; adding them on every visit would
  // report each tap several times.
  if (!slot->Get()) {
    const Genre* genre = albumTable ? albumTable->GetGenre(genreType) : nullptr;
    engine::Canvas* leaf = GetAlbumCanvas(genreType);
    engine::SceneObject* object = engine::Instantiate(pageTemplate, leaf ? &leaf->GetTransform() : &GetTransform());
    AlbumPage* ui = object ? object->GetComponent<AlbumPage>() : nullptr;
    if (!ui) {
      engine::Log::Error("[AlbumItem] The page template \"" + pageTemplate + "\" holds no page");
      // The slot stays empty here, so the next visit tries to build the page again.
      return;
    }
    if (genre) ui->Init(*genre, albumTable->GetUnlockedStickerCount(), albumTable->GetTotalStickerCount());
    *slot = ui;
    if (engine::Button* add = ui->GetAddStickerButton()) add->onClick.AddListener([this] { onAddSticker(); });
    if (engine::Button* back = ui->GetBackwardButton()) back->onClick.AddListener([this, ui] { Backward(ui); });
    if (engine::Button* forward = ui->GetForwardButton()) forward->onClick.AddListener([this, ui] { Forward(ui); });
    const std::vector<engine::Ref<engine::Button>>& buttons = ui->GetStickerButtons();
    // The loop index is the slot number that gets reported; unset buttons are skipped without
    // shifting the numbers of those after them.
    for (size_t i = 0; i < buttons.size(); ++i)
      if (engine::Button* button = buttons[i].Get())
        button->onClick.AddListener([this, i] { onStickerSelected(static_cast<int>(i)); });
  }
  (*slot)->SetActive(active);
}

void AlbumItem::ShowUnlockedStickers(const Genre& genre) {
  AlbumPage* ui = GetAlbumPage(genre.type);
  if (!ui) return;
  const bool remembered = albumTable && albumTable->GetUnlockedGenreType() == genre.type;
  // -1 matches no slot, so nothing is held back. If the remembered draw is slot 4 of this genre,
  // the other unlocked slots are shown and 4 is left out.
  const int hidden = remembered ? albumTable->GetUnlockedStickerIndex() : -1;
  for (size_t i = 0; i < genre.stickersList.size(); ++i) {
    if (!genre.stickersList[i].lockContent.Unlocked()) continue;
    // The sticker just drawn waits for the album screen to show it off.
    if (static_cast<int>(i) == hidden) continue;
    ui->ShowGraphics(static_cast<int>(i), genre.stickersList[i].graphics);
  }
}

void AlbumItem::DisablePages() {
  for (GenreType genre : kPageOrder)
    if (AlbumPage* ui = GetAlbumPage(genre)) ui->SetActive(false);
}

void AlbumItem::SetPageInteractive(GenreType genreType) {
  for (GenreType genre : kPageOrder)
    if (AlbumPage* ui = GetAlbumPage(genre)) ui->SetActive(genre == genreType);
}

// Does not check for the remembered draw, so it can show the sticker that ShowUnlockedStickers
// holds back.
void AlbumItem::ShowSticker(int index) {
  if (AlbumPage* ui = GetAlbumPage(page); ui && albumTable) ui->ShowGraphics(index, albumTable->GetStickerGraphics(page, index));
}

void AlbumItem::UpdateStickerCount(int count) {
  for (GenreType genre : kPageOrder)
    if (AlbumPage* ui = GetAlbumPage(genre)) ui->UpdateStickerCount(count);
}

AlbumPage* AlbumItem::GetAlbumPage(GenreType genreType) const {
  // The cast only lets this const getter share the switch in Slot; nothing is modified through it.
  auto* slot = const_cast<AlbumItem*>(this)->Slot(genreType);
  return slot ? slot->Get() : nullptr;
}

engine::Canvas* AlbumItem::GetAlbumCanvas(GenreType genreType) const {
  switch (genreType) {
    case GenreType::Pop: return popPage.Get();
    case GenreType::Techno: return technoPage.Get();
    case GenreType::Country: return countryPage.Get();
    case GenreType::Funk: return funkPage.Get();
    case GenreType::Rock: return rockPage.Get();
    case GenreType::None: break;
  }
  return nullptr;
}

// Empty while the current page has no interface; unset buttons come back as null entries, which
// keeps positions equal to slot numbers.
std::vector<engine::Button*> AlbumItem::GetStickerButtons() const {
  std::vector<engine::Button*> buttons;
  if (AlbumPage* ui = GetAlbumPage(page))
    for (const engine::Ref<engine::Button>& b : ui->GetStickerButtons()) buttons.push_back(b.Get());
  return buttons;
}

std::string AlbumItem::GetStickerSprite(int index) const {
  return albumTable ? albumTable->GetStickerGraphics(page, index) : std::string();
}

}  // namespace Tessant::Gnombles
