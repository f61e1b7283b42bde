/*
 * Runs the daily scan screen from entry to exit. Entry fetches the view and the album table and
 * connects the handlers; a reported card is counted, rewarded with a sticker or stars and saved,
 * and the tap handlers go on to another screen through Leave. The view and table pointers are set
 * on entry and cleared in ExtendExit together with the subscriptions, so handlers that use them
 * check for null.
 */
#include "musicgame/scan/State_DailyScan.h"

#include "engine/core/Log.h"
#include "musicgame/album/AlbumTable.h"
#include "musicgame/album/StickerPack.h"
#include "musicgame/app/AnalyticsService.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/app/StarEconomy.h"
#include "musicgame/scan/View_DailyScan.h"
#include "musicgame/ui/StarPanel.h"
#include "studiokit/fade/Faders.h"

namespace Tessant::Gnombles {

void State_DailyScan::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
  viewDailyScan = EnterScreen<View_DailyScan>(animator, info, layer);
  ApplicationController* app = ApplicationController::Instance();
  View_DailyScan* view = viewDailyScan;
  if (!view || !app) {
    engine::Log::Error("Missing View_DailyScan in scene");
    viewDailyScan = nullptr;
    return;
  }
  albumTable = &app->GetAlbumTable();
  view->CheckForFakAR();
  // The view is told before the flag is set, so the tutorial is on for this visit and off on the
  // next. In the other order even the first visit would pass false.
  view->SetTutorialEnabled(!app->GetPersistentData().tutorialCompleted);
  if (!app->GetPersistentData().tutorialCompleted) {
    app->GetPersistentData().tutorialCompleted = true;
    app->Save();
  }
  auto& s = m_subscriptions;
  s.push_back(view->onGnombleFound.ConnectScoped([this](GnombleType g) { OnGnombleFound(g); }));
  s.push_back(view->onFocusTap.ConnectScoped([this] { OnFocusTap(); }));
  s.push_back(view->onBackTap.ConnectScoped([this] { OnBack(); }));
  if (StickerPack* pack = view->GetStickerPack())
    s.push_back(pack->onStickerSelected.ConnectScoped([this] { OnStickerTap(); }));
  if (StarPanel* stars = view->GetStarPanel()) s.push_back(stars->onAllStarsGained.ConnectScoped([this] { OnBack(); }));
  if (view->saveErrorPopup)
    s.push_back(view->saveErrorPopup->onConfirmButtonPressed.ConnectScoped([this] { OnBack(); }));
  // Comes after the handlers are connected, so that a find has a listener.
  view->SetLookingForCards(true);
}

void State_DailyScan::OnGnombleFound(GnombleType gnombleType) {
  ApplicationController* app = ApplicationController::Instance();
  View_DailyScan* view = viewDailyScan;
  if (!app || !view || !albumTable) return;
  // Counts the find, saves and reports it with the new count.
  StarEconomy::CountDailyScan(*app, gnombleType);
  if (StudioKit::AudioFader* music = MusicFader()) music->MusicVariationStart();
  gnombleTypeFound = gnombleType;
  const GenreType genre = Utils::GetGenreType(gnombleType);
  AnalyticsService::TrackStickerPackUnlocked(genre);
  // An empty name means there is no sticker to give and leads to the stars below. The unlock comes
  // before Save so that the write includes it.
  const std::string sticker = albumTable->UnlockSticker(genre);
  const bool saved = app->Save();
  if (engine::SceneObject* mask = view->GetMarkerMask()) mask->SetActive(false);
  // A failed save holds back a sticker only: with an empty name the stars follow whatever Save
  // returned.
  if (!sticker.empty() && !saved) {
    // A sticker the next start would not know is not handed out: the child is told, as for a purchase.
    albumTable->ReturnUnlockedSticker();
    engine::Log::Error("Gnombles: the daily scan's sticker could not be saved; the pack stays closed");
    if (view->saveErrorPopup) view->saveErrorPopup->Show();
    return;
  }
  if (!sticker.empty()) {
    if (StickerPack* pack = view->GetStickerPack()) pack->SetSticker(sticker);
    if (engine::SceneObject* panel = view->GetStickerPanel()) panel->SetActive(true);
  } else if (StarPanel* stars = view->GetStarPanel()) {
    // The amount is set before the panel is shown; its onAllStarsGained event then leads to
    // OnBack.
    stars->SetStarsToAdd(app->GetGameParameters().starsDailyScan);
    stars->Object().SetActive(true);
    stars->Show();
  }
}

void State_DailyScan::OnStickerTap() {
  Leave([this] { GoAlbum(); });
}

void State_DailyScan::OnBack() {
  Leave([this] { GoBackward(); });
}

void State_DailyScan::ExtendExit() {
  // Dropping the connections first keeps view events from reaching the handlers while the pointers
  // are being cleared.
  m_subscriptions.clear();
  viewDailyScan = nullptr;
  albumTable = nullptr;
  // Ends the music variation that a find may have started; it runs on exit with or without a find.
  if (StudioKit::AudioFader* music = MusicFader()) music->SetMainTheme();
}

}  // namespace Tessant::Gnombles
