/*
 * Runs the results screen after a song: shows stars and rating, offers a sticker pack and leads on
 * to the next screen. Entering the state fills the view and connects its buttons; the handlers
 * either leave with a chosen destination or start the pack flow. A pack that costs nothing is
 * unlocked at once, while a paid one goes through a confirm popup and OnStickerPackBought. Both
 * paths meet in UnlockSticker, which must succeed before stars are spent. The view pointer is
 * valid from entry to exit, so the handlers test it.
 */
#include "musicgame/results/State_Game_Congratulations.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "musicgame/album/AlbumTable.h"
#include "musicgame/album/StickerPack.h"
#include "musicgame/app/AnalyticsService.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/results/View_Congratulations.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/l10n/Catalog.h"
#include "studiokit/l10n/Service.h"

namespace Tessant::Gnombles {

namespace {

// Gives an empty string when the service or the text is missing.
std::string Text(const std::string& key) {
  StudioKit::Localization::Service* texts = StudioKit::Localization::Service::Instance();
  return texts ? texts->GetText(key).value_or(std::string()) : std::string();
}

int HostStars() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  // The host may leave GetStars unset, which counts as having no stars.
  return host.GetStars ? host.GetStars() : 0;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

int State_Game_Congratulations::GetStickerCost() const {
  ApplicationController* app = ApplicationController::Instance();
  UnlockableSong* song = app ? app->GetCurrentSong() : nullptr;
  // The pack is free until the song counts as first completed, and also when there is no current
  // song; from then on it has the table's price. The result is therefore either 0 or
  // StickerPackCost.
  return song && song->lockContent.IsFirstCompleted() ? app->GetAlbumTable().StickerPackCost() : 0;
}

bool State_Game_Congratulations::IsAlbumPageCompleted() const {
  ApplicationController* app = ApplicationController::Instance();
  const Genre* page = app ? app->GetAlbumTable().GetGenre(app->CurrentInstrument()) : nullptr;
  // A page that cannot be found counts as completed, so that no pack is offered for it.
  return !page || page->GetLockedStickersCount() == 0;
}

bool State_Game_Congratulations::IsStickerPackEnabled() const {
  // With a cost of 0 the star test passes even at 0 stars, so a free pack depends only on the page
  // having a locked sticker.
  return !IsAlbumPageCompleted() && HostStars() >= GetStickerCost();
}

void State_Game_Congratulations::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                              int layer) {
  viewCongratulations = EnterScreen<View_Congratulations>(animator, info, layer);
  View_Congratulations* view = viewCongratulations;
  ApplicationController* app = ApplicationController::Instance();
  if (!view || !app) return;

  if (app->GetPersistentData().tutorialCompleted) {
    view->SetTutorialEnabled(false);
  } else {
    view->SetTutorialEnabled(true);
    view->SetLockEnabled(true);
  }
  // Hidden on every entry, then shown again further down if the song was already completed before.
  if (view->keepPlayingCanvas) view->keepPlayingCanvas->Object().SetActive(false);

  const int cost = GetStickerCost();
  if (StickerPackButton* button = view->stickerPackButton.Get()) button->SetCost(cost);
  for (const engine::Ref<engine::Text>& text : view->packCost) SetText(text, std::to_string(cost));
  // CurrentSong is a zero-based index, so song 0 is announced as level 1.
  SetText(view->congratulationText,
          StudioKit::Localization::Message::Format(Text("level_cleared").c_str(), std::to_string(app->CurrentSong() + 1)));
  SetText(view->earnedStars, std::to_string(app->StarsScore()));
  if (engine::Animator* rating = view->starEvaluation.Get()) {
    switch (app->StarEvaluation()) {
      case 3: rating->SetTrigger("ThreeStars"); break;
      case 2: rating->SetTrigger("TwoStars"); break;
      case 1: rating->SetTrigger("OneStar"); break;
      // Any other rating sets no trigger, so the animator stays in the state it is in.
      default: break;
    }
  }
  if (IsStickerPackEnabled()) {
    view->SetStickerHighlight(true);
    view->EnableBounce();
  } else if (cost > 0) {
    // The button is greyed only for a pack with a price. When the pack is free but the page is
    // full, neither branch runs and the button keeps its look.
    view->SetStickerHighlight(false);
    if (StickerPackButton* button = view->stickerPackButton.Get())
      if (button->Button())
        if (auto* picture = button->Button()->GetComponent<engine::Image>()) picture->color = view->stickerPackDisableColor;
  }
  if (UnlockableSong* song = app->GetCurrentSong(); song && song->lockContent.IsFirstCompleted()) {
    if (view->keepPlayingCanvas) view->keepPlayingCanvas->Object().SetActive(true);
    if (view->keepPlayingPopup) view->keepPlayingPopup->Show();
  }

  // The handlers capture this, so their connections are kept in m_subscriptions and dropped in
  // ExtendExit.
  auto& s = m_subscriptions;
  s.push_back(view->OnHomeSelected.ConnectScoped([this] { Leave([this] { GoHome(); }); }));
  s.push_back(view->OnRetrySelected.ConnectScoped([this] {
    // Only a retry fades the music out here, and the fade starts before the state is left.
    if (StudioKit::AudioFader* music = MusicFader()) music->FadeOut();
    Leave([this] { GoBackward(); });
  }));
  s.push_back(view->OnCatalogSelected.ConnectScoped([this] { Leave([this] { GoGame(); }); }));
  s.push_back(view->OnMapSelected.ConnectScoped([this] { Leave([this] { GoMap(); }); }));
  s.push_back(view->OnStickerPackSelected.ConnectScoped([this] { OnStickerPackSelected(); }));
  if (StudioKit::Music::UIPopup* keepPlaying = view->keepPlayingPopup.Get())
    s.push_back(keepPlaying->onConfirmButtonPressed.ConnectScoped([this] { Leave([this] { GoGame(); }); }));
  if (StickerPack* pack = view->stickerPack.Get()) {
    // Choosing the sticker and the end of the pack's effect both lead to the album.
    s.push_back(pack->onStickerSelected.ConnectScoped([this] { Leave([this] { GoAlbum(); }); }));
    s.push_back(pack->onPackExplostion.ConnectScoped([this] { Leave([this] { GoAlbum(); }); }));
  }
  if (StudioKit::Music::UIPopup* buy = view->addStickerPopup.Get()) {
    s.push_back(buy->onConfirmButtonPressed.ConnectScoped([this] { OnStickerPackBought(); }));
    s.push_back(buy->onCloseButtonPressed.ConnectScoped([this] { OnStickerPackCancel(); }));
  }
}

void State_Game_Congratulations::OnStickerPackSelected() {
  View_Congratulations* view = viewCongratulations;
  ApplicationController* app = ApplicationController::Instance();
  if (!view || !app) return;
  // A free pack skips the confirm popup and the payment step altogether.
  if (GetStickerCost() == 0) {
    UnlockSticker();
    return;
  }
  // From here on the cost is not 0, so the table's price shown in the popup is the same one
  // GetStickerCost gives.
  SetText(view->addStickerText,
          StudioKit::Localization::Message::Format(Text("sticker_pack_cost").c_str(),
                                                   std::to_string(app->GetAlbumTable().StickerPackCost())));
  if (IsStickerPackEnabled()) {
    if (view->addStickerPanel) view->addStickerPanel->Show();
    if (view->addStickerPopup) view->addStickerPopup->Show();
    return;
  }
  // The pack is refused for a full page or for too few stars. The page is tested first, so when
  // both apply the child is told about the page.
  if (IsAlbumPageCompleted())
    ShowError(StudioKit::Localization::Message::Format(Text("erorr_page_completed").c_str(),
                                                       ToString(Utils::GetGenreType(app->CurrentInstrument()))));
  else
    ShowError(Text("not_enough_stars_popup"));
}

void State_Game_Congratulations::ShowError(const std::string& message) {
  View_Congratulations* view = viewCongratulations;
  if (!view) return;
  if (auto* text = view->errorPopupText.Get()) {
    // The message is already translated and formatted, so localizing on start is switched off
    // before it is set.
    text->SetLocalizeOnStart(false);
    text->UpdateText(message);
  }
  if (view->panelPopup) view->panelPopup->Show();
  if (view->errorPopup) view->errorPopup->Show();
}

void State_Game_Congratulations::OnStickerPackBought() {
  View_Congratulations* view = viewCongratulations;
  if (!view) return;
  if (view->addStickerPanel) view->addStickerPanel->Hide();
  if (view->addStickerPopup) view->addStickerPopup->Hide();
  // Read before the unlock, because UnlockSticker changes the song's completion flag; the amount
  // checked is then also the amount paid.
  const int cost = GetStickerCost();
  // The stars are counted anew, since the check that opened the popup ran earlier. With a cost of
  // 50, 49 stars end here and 50 go on.
  if (HostStars() < cost) {
    ShowError(Text("not_enough_stars_popup"));
    return;
  }
  // Saved first, paid for after: a sticker that cannot be kept costs nothing.
  if (!UnlockSticker()) return;
  // Only one of the two is called for a purchase: the visualizer if the view has one, otherwise
  // the host.
  if (ScoreVisualizer* stars = view->scoreVisualizer.Get()) {
    stars->UseStars(cost, "sticker pack cost");
  } else if (auto& host = VTExternal::VTExternalInterface::Instance(); host.UseStars) {
    host.UseStars(cost, "sticker pack cost");
  }
}

void State_Game_Congratulations::OnStickerPackCancel() {
  View_Congratulations* view = viewCongratulations;
  if (!view) return;
  if (view->addStickerPanel) view->addStickerPanel->Hide();
  if (view->addStickerPopup) view->addStickerPopup->Hide();
  view->HideTutorialArrow();
}

// Takes a sticker from the album table, saves it and then updates the view. False means that no
// sticker was kept, and OnStickerPackBought then spends nothing.
bool State_Game_Congratulations::UnlockSticker() {
  ApplicationController* app = ApplicationController::Instance();
  if (!app) return false;
  const GenreType genre = Utils::GetGenreType(app->CurrentInstrument());
  const std::string sticker = app->GetAlbumTable().UnlockSticker(genre);
  // The table gives an empty name when it has no sticker to hand out; nothing has been changed in
  // the view or the song by then.
  if (sticker.empty()) return false;
  if (!app->Save()) {
    // The table already counts the sticker as unlocked in memory, so it is taken back to match
    // what could be saved.
    app->GetAlbumTable().ReturnUnlockedSticker();
    engine::Log::Error("Gnombles: the sticker could not be saved; no stars were spent");
    // The child is told that the pack stays closed; nothing is spent.
    ShowError(Text("save_error_popup"));
    return false;
  }
  // Tracked only after the save has succeeded, so a sticker that was taken back is not reported.
  AnalyticsService::TrackStickerPackUnlocked(genre);
  AnalyticsService::TrackStickerPackUnlockedWithStars(genre);
  if (View_Congratulations* view = viewCongratulations) {
    view->SetStickerHighlight(false);
    view->DisableBounce();
    if (view->stickerPanel) view->stickerPanel->SetActive(true);
  }
  // Set only once the sticker is saved: a failed save returns earlier and leaves the song's flag
  // as it was. The save that follows writes the flag.
  if (UnlockableSong* song = app->GetCurrentSong()) song->lockContent.isFirstCompleted = true;
  app->Save();
  if (View_Congratulations* view = viewCongratulations)
    if (StickerPack* pack = view->stickerPack.Get(); pack && !sticker.empty()) pack->SetSticker(sticker);
  app->SetContinueToPlay(true);
  return true;
}

void State_Game_Congratulations::OnTutorialCompleted() {
  // Ends at the album, as choosing a sticker does.
  Leave([this] { GoAlbum(); });
}

void State_Game_Congratulations::ExtendExit() {
  // The connections go first, so that no handler is called for a view that has been left; methods
  // called after this find a null view and return or skip its part.
  m_subscriptions.clear();
  viewCongratulations = nullptr;
}

}  // namespace Tessant::Gnombles
