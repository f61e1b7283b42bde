/*
 * Drives the album screen by wiring the signals of the view, the book and the pack to handlers.
 * OnStateEnter picks one of two openings by asking the album table whether it remembers a drawn
 * sticker. Browsing, presenting and buying meet in OnStickerSelected, which sets
 * currentStickerIndex, and OnUnlockedStickerConfirm, which reads it and hands over to the
 * EndSequence coroutine. The table's remembered sticker links a purchase, the flight into the slot
 * and the exit, where ExtendExit drops it.
 */
#include "musicgame/album/State_Album3D.h"

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "musicgame/album/AlbumItem.h"
#include "musicgame/album/AlbumTable.h"
#include "musicgame/album/StickerPack.h"
#include "musicgame/album/View_Album3D.h"
#include "musicgame/app/AnalyticsService.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "studiokit/l10n/Catalog.h"
#include "studiokit/l10n/Service.h"

namespace Tessant::Gnombles {

namespace {

std::string Text(const std::string& key) {
  StudioKit::Localization::Service* texts = StudioKit::Localization::Service::Instance();
  return texts ? texts->GetText(key).value_or(std::string()) : std::string();
}

}  // namespace

void State_Album3D::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
  ApplicationController* app = ApplicationController::Instance();
  viewAlbum = EnterScreen<View_Album3D>(animator, info, layer);
  albumTable = app ? &app->GetAlbumTable() : nullptr;
  if (!viewAlbum || !albumTable) {
    engine::Log::Error("Missing AlbumView in scene");
    viewAlbum = nullptr;
    return;
  }
  if (viewAlbum->keepPlayingPanel) viewAlbum->keepPlayingPanel->SetActive(false);
  albumItem = viewAlbum->albumItem.Get();
  if (albumItem) albumItem->SetAlbumTable(albumTable);

  // A remembered sticker means a pack was opened before this screen. Home is blocked on this path
  // until EndSequence lifts the block; while browsing it stays open.
  if (albumTable->GetUnlockedGenreType() != GenreType::None) {
    continueToPlay = app->ContinueToPlay();
    currentStickerIndex = albumTable->GetUnlockedStickerIndex();
    if (albumItem) albumItem->ShowPageWithSticker(albumTable->GetUnlockedGenreType(), currentStickerIndex);
    if (viewAlbum->disableHomeButton) viewAlbum->disableHomeButton->SetActive(true);
  } else {
    if (albumItem) albumItem->AddCoverAction();
    if (viewAlbum->disableHomeButton) viewAlbum->disableHomeButton->SetActive(false);
  }
  // The tour's last screen: its overlay points the way on this visit, and the tour is over.
  viewAlbum->SetTutorialEnabled(!app->GetPersistentData().tutorialCompleted);
  // Has to follow SetTutorialEnabled, which reads the same flag. The save runs only on the visit
  // that changes the flag.
  if (!app->GetPersistentData().tutorialCompleted) {
    app->GetPersistentData().tutorialCompleted = true;
    app->Save();
  }

  auto& s = m_subscriptions;
  if (albumItem) {
    s.push_back(albumItem->onStickerSelected.ConnectScoped([this](int index) { OnStickerSelected(index); }));
    s.push_back(albumItem->onAddSticker.ConnectScoped([this] { OnAddStickerPanelClick(); }));
  }
  s.push_back(viewAlbum->onHomeSelected.ConnectScoped([this] { OnHomeSelected(); }));
  s.push_back(viewAlbum->onStickerConfirm.ConnectScoped([this] { OnUnlockedStickerConfirm(); }));
  s.push_back(viewAlbum->onKeepPlayingSelected.ConnectScoped([this] { OnKeepPlayingSelected(); }));
  s.push_back(viewAlbum->onKeepPlayingAborted.ConnectScoped([this] { OnKeepPlayingAborted(); }));
  if (StudioKit::Music::UIPopup* popup = viewAlbum->addStickerPopup.Get()) {
    s.push_back(popup->onConfirmButtonPressed.ConnectScoped([this] { OnStickerPackBought(); }));
    s.push_back(popup->onCloseButtonPressed.ConnectScoped([this] { OnStickerPackCancel(); }));
  }
  if (StickerPack* pack = viewAlbum->stickerPack.Get()) {
    s.push_back(pack->onPackExplostion.ConnectScoped([this] { OnPackExplosion(); }));
    s.push_back(pack->onStickerSelected.ConnectScoped([this] { OnPackStickerSelected(); }));
  }
}

void State_Album3D::OnStickerSelected(int index) {
  if (!viewAlbum) return;
  currentStickerIndex = index;
  viewAlbum->SetCurrentSticker(albumItem ? albumItem->GetStickerSprite(index) : std::string());
  // The previous flight left this same image moved to a slot and scaled to zero. Without the reset
  // the next sticker would appear in the wrong place or not at all.
  if (engine::Image* image = viewAlbum->currentStickerImage.Get()) {
    if (auto* rect = image->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    image->GetTransform().SetLocalScale({1, 1, 1});
  }
  viewAlbum->SetCurrentStickerEnabled(true);
}

void State_Album3D::OnUnlockedStickerConfirm() {
  if (!viewAlbum || currentStickerIndex < 0) return;
  if (StudioKit::Music::ViewTutorial* tour = viewAlbum->GetTutorial())
    if (engine::SceneObject* arrow = tour->GetArrowObject()) arrow->SetActive(false);
  engine::Image* image = viewAlbum->currentStickerImage.Get();
  const std::vector<engine::Button*> slots = viewAlbum->GetStickersList();
  // The slots belong to the open page, so the index is checked against their number. When no
  // flight is possible, EndSequence still runs below and ends the presentation.
  if (image && currentStickerIndex < static_cast<int>(slots.size()) && slots[currentStickerIndex]) {
    engine::Transform& large = image->GetTransform();
    engine::Tween::Move(large, slots[currentStickerIndex]->GetTransform().Position(), 0.5f)
        .SetEase(engine::Ease::Linear)
        .SetTarget(&large);
    // Both tweens take the 0.5 seconds that EndSequence waits first; change one and the other must
    // follow. The shared target lets EndSequence kill them together.
    engine::Tween::Scale(large, engine::Vector3{0, 0, 0}, 0.5f).SetEase(engine::Ease::Linear).SetTarget(&large);
  }
  if (ApplicationController* app = ApplicationController::Instance()) app->StartCoroutine(EndSequence());
}

// Runs as a coroutine of the ApplicationController, so it is not tied to the view's life. Hence
// the view is held by a Ref and fetched again after each wait instead of keeping the raw pointer.
engine::Routine State_Album3D::EndSequence() {
  engine::Ref<View_Album3D> view(viewAlbum);
  engine::WaitForSeconds flight{0.5f};
  co_yield flight;
  if (View_Album3D* v = view.Get()) {
    if (engine::Image* image = v->currentStickerImage.Get()) {
      // Ends what is left of the flight before the image is emptied, so no tween goes on moving it
      // when the next sticker appears.
      engine::Tween::Kill(&image->GetTransform());
      image->sprite = nullptr;
    }
    v->SetCurrentStickerEnabled(false);
    // No slot is touched when the confirmed sticker was merely browsed and the table remembers
    // none, or when ExtendExit has already cleared albumTable.
    if (albumTable && albumTable->GetUnlockedGenreType() != GenreType::None)
      v->UnlockSticker(albumTable->GetUnlockedStickerIndex());
  }
  if (view.Get() && continueToPlay) {
    engine::WaitForSeconds pause{0.5f};
    co_yield pause;
    // Cleared once used, so a later confirm on the same visit, such as after buying a pack, does
    // not offer to keep playing again.
    continueToPlay = false;
    if (View_Album3D* v = view.Get())
      if (v->keepPlayingPanel) v->keepPlayingPanel->SetActive(true);
  }
  // Reached with or without the offer: home opens about 0.5 seconds after the confirm, or about 1
  // second when the keep-playing panel comes up first.
  if (View_Album3D* v = view.Get())
    if (v->disableHomeButton) v->disableHomeButton->SetActive(false);
}

void State_Album3D::OnAddStickerPanelClick() {
  if (!viewAlbum || !albumTable) return;
  if (viewAlbum->addStickerPanel) viewAlbum->addStickerPanel->Show();
  if (viewAlbum->addStickerPopup) viewAlbum->addStickerPopup->Show();
  const std::string price = std::to_string(albumTable->StickerPackCost());
  if (viewAlbum->addStickerText)
    viewAlbum->addStickerText->text = StudioKit::Localization::Message::Format(Text("sticker_pack_cost").c_str(), price);
  if (viewAlbum->starText) viewAlbum->starText->text = price;
}

void State_Album3D::OnStickerPackCancel() {
  if (viewAlbum && viewAlbum->addStickerPanel) viewAlbum->addStickerPanel->Hide();
}

void State_Album3D::OnStickerPackBought() {
  if (!viewAlbum || !albumTable) return;
  if (viewAlbum->addStickerPanel) viewAlbum->addStickerPanel->Hide();
  if (viewAlbum->addStickerPopup) viewAlbum->addStickerPopup->Hide();
  auto& host = VTExternal::VTExternalInterface::Instance();
  const int price = albumTable->StickerPackCost();
  // A host that cannot tell the balance counts as too poor. With the price at 888, 887 stars are
  // refused and 888 are enough.
  if (!host.GetStars || host.GetStars() < price) {
    if (viewAlbum->notEnoughPanel) viewAlbum->notEnoughPanel->Show();
    if (viewAlbum->notEnoughPopup) viewAlbum->notEnoughPopup->Show();
    return;
  }
  // The sticker is saved first and paid for after: a pack that cannot be kept (or holds nothing) costs nothing.
  const GenreType genre = albumItem ? albumItem->GetGenreType() : GenreType::None;
  const std::string sticker = albumTable->UnlockSticker(genre);
  if (sticker.empty()) return;
  ApplicationController* app = ApplicationController::Instance();
  if (!app || !app->Save()) {
    // UnlockSticker has already opened the sticker in memory, so a failed save must lock it again;
    // otherwise the next successful save would give it away free.
    albumTable->ReturnUnlockedSticker();
    engine::Log::Error("Gnombles: the sticker pack could not be saved; no stars were spent");
    if (viewAlbum->saveErrorPopup) viewAlbum->saveErrorPopup->Show();
    return;
  }
  // At most one of the two calls is made, so the price is not taken twice; the host is asked
  // directly only when the view has no score visualizer.
  if (ScoreVisualizer* stars = viewAlbum->scoreVisualizer.Get())
    stars->UseStars(price, "sticker pack cost");
  else if (host.UseStars)
    host.UseStars(price, "sticker pack cost");
  if (viewAlbum->stickerPackPanel) viewAlbum->stickerPackPanel->SetActive(true);
  AnalyticsService::TrackStickerPackUnlocked(genre);
  AnalyticsService::TrackStickerPackUnlockedWithStars(genre);
  if (StickerPack* pack = viewAlbum->stickerPack.Get(); pack && !sticker.empty()) pack->SetSticker(sticker);
  if (albumItem) albumItem->UpdateStickerCount(albumTable->GetUnlockedStickerCount());
}

void State_Album3D::OnPackExplosion() {
  if (viewAlbum && viewAlbum->addStickerPanel) viewAlbum->addStickerPanel->Hide();
}

// Skips the confirm button: the drawn sticker is selected and confirmed in one go. The order
// matters because the confirm flies the sticker to the slot at currentStickerIndex, which the
// selection sets.
void State_Album3D::OnPackStickerSelected() {
  if (!viewAlbum || !albumTable) return;
  if (viewAlbum->stickerPackPanel) viewAlbum->stickerPackPanel->SetActive(false);
  OnStickerSelected(albumTable->GetUnlockedStickerIndex());
  OnUnlockedStickerConfirm();
}

void State_Album3D::OnHomeSelected() {
  Leave([this] { TransitionHome(); });
}

void State_Album3D::OnKeepPlayingSelected() {
  Leave([this] { GoGame(); });
}

void State_Album3D::OnKeepPlayingAborted() {
  if (viewAlbum && viewAlbum->keepPlayingPanel) viewAlbum->keepPlayingPanel->SetActive(false);
}

// Connections go first, so no handler meets the cleared pointers. The table must forget its
// sticker before albumTable is set to null; the next entry then opens for browsing unless a new
// pack was drawn.
void State_Album3D::ExtendExit() {
  m_subscriptions.clear();
  viewAlbum = nullptr;
  albumItem = nullptr;
  if (albumTable) albumTable->ClearUnlockedSticker();
  albumTable = nullptr;
}

}  // namespace Tessant::Gnombles
