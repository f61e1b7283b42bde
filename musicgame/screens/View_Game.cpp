/*
 * Runs one play from loading its chart to showing its result. The view plays the tap sound, moves
 * the pause panel and raises signals; the gameplay state listens to these and to the lane's end
 * signal, and drives the controller. On entry the chart must load before the song starts and the
 * signals are connected. At the end the score goes to the application controller before its star
 * rating is read, and that rating picks the completed panel or the game-over popup. On exit the
 * connections go first, then the song is stopped and the references are emptied.
 */
#include "musicgame/screens/View_Game.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/app/AnalyticsService.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/flow/FSM_Trigger.h"
#include "musicgame/game/GameController.h"
#include "musicgame/game/GameSongPlayer.h"
#include "musicgame/reskin/Reskinnable.h"
#include "musicgame/ui/ScoreVisualizer.h"

namespace Tessant::Gnombles {

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void View_Game::Tap() {
  if (engine::AudioSource* tap = audioTapButton.Get()) tap->Play();
}

// The resume button sits on the pause panel's side of the screen flow: its click goes through
// SelectResume, which hides the panel that SelectPause showed.
void View_Game::ExtendStart() {
  if (engine::Button* resume = resumeButton.Get()) resume->onClick.AddListener([this] { SelectResume(); });
}

void View_Game::SelectBack() {
  Tap();
  OnBackSelected();
}

void View_Game::SelectPause() {
  Tap();
  if (StudioKit::Music::UIObject* panel = pausePanel.Get()) panel->Show();
  OnPauseSelected();
}

// Resume raises the same signal as pause, so the state answers both with GameController::PauseGame
// and passes no hint of which button was pressed. The panel is shown or hidden here, not by the
// state.
void View_Game::SelectResume() {
  Tap();
  if (StudioKit::Music::UIObject* panel = pausePanel.Get()) panel->Hide();
  OnPauseSelected();
}

void View_Game::SetUnlockedInstrumentEnabled(bool enabled) {
  if (ReskinnableUnlockableInstrument* instrument = unlockedInstrument.Get())
    instrument->SetUnlockableInstrumentEnabled(enabled);
}

void View_Game::EnableBounce() {
  if (engine::Animator* animator = bounceAnimator.Get()) animator->SetTrigger(FSM_Trigger::Forward);
}

void View_Game::DisableBounce() {
  if (engine::Animator* animator = bounceAnimator.Get()) animator->SetTrigger(FSM_Trigger::Backward);
}

void State_Game_Gameplay::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) {
  // The music stops for the song; the overlay fades out below, once the chart has loaded.
  FSM_Base::OnStateEnter(animator, info, layer);
  ApplicationController* app = ApplicationController::Instance();
  // The cast gives null when the current view is of another kind. viewGame then stays empty, which
  // makes ExtendExit return at once, so entry and exit agree on whether there is anything to tear
  // down.
  View_Game* view = app ? dynamic_cast<View_Game*>(app->CurrentView()) : nullptr;
  viewGame = engine::Ref<View_Game>(view);
  if (!view) return;
  gameController = view->gameController;
  songPlayer = view->songPlayer;
  GameController* controller = gameController.Get();
  GameSongPlayer* lane = songPlayer.Get();
  if (ScoreVisualizer* counter = view->scoreVisualizer.Get()) counter->Object().SetActive(true);
  Show(view->backButton, true);
  Show(view->pauseButton, true);

  const UnlockableSong* song = app->GetCurrentSong();
  if (!controller || !lane || !song) {
    engine::Log::Error("Gnombles: the gameplay has no lane or no song to play");
    return;
  }
  // Loading reports a bad chart by throwing. PlaySong and the lane's Initialize come after the try
  // block because both need a chart that loaded; viewGame is already set, so a failed entry is
  // still cleaned up by ExtendExit.
  try {
    controller->InitializeMP3(*song);
  } catch (const std::exception& e) {
    // The chart cannot be played: the state goes no further.
    engine::Log::Error(std::string("Gnombles: the song's chart cannot be loaded: ") + e.what());
    return;
  }
  controller->PlaySong();
  lane->Initialize();

  // The connections are kept in m_events because they are scoped: they last as long as the entries
  // do, and clearing the vector on exit is what ends them.
  m_events.push_back(lane->onSongComplete.ConnectScoped([this] { OnSongEnd(); }));
  m_events.push_back(view->OnBackSelected.ConnectScoped([this] {
    Leave([this] { GoBackward(); });
    FadeMusicOut();
  }));
  if (StudioKit::Music::UIPopup* popup = view->gameOverPopup.Get()) {
    // Confirm plays again through GoGame and leaves the music alone, while Close goes back and
    // also fades the music, just as the back button does.
    m_events.push_back(popup->onConfirmButtonPressed.ConnectScoped([this] { Leave([this] { GoGame(); }); }));
    m_events.push_back(popup->onCloseButtonPressed.ConnectScoped([this] {
      Leave([this] { GoBackward(); });
      FadeMusicOut();
    }));
  }
  m_events.push_back(view->OnPauseSelected.ConnectScoped([this] {
    if (GameController* c = gameController.Get()) c->PauseGame();
  }));

  // The flag survives from an earlier play of the same state object, so it is lowered here; left
  // raised, OnSongEnd would ignore the end of this song.
  songEnd = false;
  BeginScreen(view, MusicOnEntry::Stop);
  Show(view->pauseButtonLock, false);
  Show(view->backButtonLock, false);

  const InstrumentData* instrument = app->GetCurrentInstrumentData();
  const InstrumentType type = instrument ? instrument->type : InstrumentType::None;
  // Counts plays of one song with one instrument in a row. With a count of 2, the same pair again
  // gives 3; another song or instrument first sets 0 and then gives 1. The previous pair is
  // written in OnSongEnd, so this state records it just for plays that reach the end.
  if (app->PreviousSong() != app->CurrentSong() || app->PreviousInstrument() != type) app->SetSubsequentSongCount(0);
  app->SetSubsequentSongCount(app->SubsequentSongCount() + 1);
  AnalyticsService::TrackSongRepetition(type, app->CurrentSong(), app->SubsequentSongCount());
}

void State_Game_Gameplay::OnSongEnd() {
  if (songEnd) return;  // the lane reports the end on every frame until the controller pauses
  ApplicationController* app = ApplicationController::Instance();
  GameController* controller = gameController.Get();
  GameSongPlayer* lane = songPlayer.Get();
  View_Game* view = viewGame.Get();
  if (!app || !controller || !lane || !view) return;
  // Raised only after the null checks, so a call that finds something missing leaves the end open
  // for the lane's next report.
  songEnd = true;
  controller->SetIsPause(true);

  const InstrumentData* instrument = app->GetCurrentInstrumentData();
  const InstrumentType type = instrument ? instrument->type : InstrumentType::None;
  app->SetStarsScore(controller->GetScore());
  app->SetPreviousInstrument(type);
  app->SetPreviousSong(app->CurrentSong());
  app->SetCorrectNotes(controller->GetCorrectNotes());
  controller->UpdateBestSeries();
  const int total = lane->GetTotalNotesCount();
  // With 45 correct notes of 60 this gives 75. A chart without notes and no correct ones divides 0
  // by 0, which is NaN in floating point, and the call below reports that as 0.
  const float percent = static_cast<float>(controller->GetCorrectNotes()) / static_cast<float>(total) * 100.0f;
  AnalyticsService::TrackSongScore(type, app->CurrentSong(), std::isnan(percent) ? 0.0f : percent);
  AnalyticsService::TrackBestSeries(type, app->CurrentSong(), controller->BestSeries());
  // Offers the next song by index: after song 2 it passes 3, together with the correct and total
  // counts of this play.
  app->UnlockSong(app->CurrentSong() + 1, controller->GetCorrectNotes(), total);

  // The rating is read after the score and the correct notes were handed over above. A rated play
  // moves on by itself after the panel's time; an unrated one waits for a button of the game-over
  // popup, connected on entry.
  if (app->StarEvaluation() > 0) {
    Show(view->songCompletedPanel, true);
    app->StartCoroutine(CompletedPanel(view->completePanelTime));
  } else {
    if (StudioKit::Music::UIObject* panel = view->gameOverPanel.Get()) panel->Show();
    if (StudioKit::Music::UIPopup* popup = view->gameOverPopup.Get()) popup->Show();
  }
}

// The time is taken by value, so the wait does not depend on the view staying alive. The coroutine
// runs on the application controller and uses this state afterwards, which is why ExtendExit stops
// it.
engine::Routine State_Game_Gameplay::CompletedPanel(float seconds) {
  const engine::WaitForSeconds wait{seconds};
  co_yield wait;
  Leave([this] { GoForward(); });
}

void State_Game_Gameplay::OnTutorialBeatboxStepEnd() {
  if (GameController* controller = gameController.Get()) controller->PauseGame();
}

void State_Game_Gameplay::OntutorialKeyToPlay() {
  SettutorialKeyEnabled(false);
  if (View_Game* view = viewGame.Get()) view->EnableBounce();
}

// SetControlsEnabled keeps the back lock while the saved tutorial flag is unset; the two Show
// calls at the end lift both locks whatever that flag says.
void State_Game_Gameplay::OnTutorialEnd() {
  View_Game* view = viewGame.Get();
  if (!view) return;
  view->DisableBounce();
  SetControlsEnabled(true);
  if (GameController* controller = gameController.Get()) controller->PauseGame();
  Show(view->pauseButtonLock, false);
  Show(view->backButtonLock, false);
}

// Either value refreshes the tutorial reference. Only true goes on to lift locks; false returns
// without placing any.
void State_Game_Gameplay::SetControlsEnabled(bool enabled) {
  View_Game* view = viewGame.Get();
  if (!view) return;
  tutorial = engine::Ref<StudioKit::Music::ViewTutorial>(view->GetTutorial());
  if (!enabled) return;
  Show(view->pauseButtonLock, false);
  ApplicationController* app = ApplicationController::Instance();
  if (app && app->GetPersistentData().tutorialCompleted) Show(view->backButtonLock, false);
}

void State_Game_Gameplay::SettutorialKeyEnabled(bool) {
  if (View_Game* view = viewGame.Get()) tutorial = engine::Ref<StudioKit::Music::ViewTutorial>(view->GetTutorial());
}

void State_Game_Gameplay::ActionKeyEscape() { Leave([this] { GoForward(); }); }

// An empty viewGame means entry found no view or exit has already run, so a second call does
// nothing. StopAllCoroutines ends every coroutine on the application controller, not just the
// panel's wait. Connections are dropped before StopSong, so signals raised while stopping no
// longer reach this state.
void State_Game_Gameplay::ExtendExit() {
  if (!viewGame) return;
  if (ApplicationController* app = ApplicationController::Instance()) app->StopAllCoroutines();
  m_events.clear();
  if (GameController* controller = gameController.Get()) controller->StopSong();
  viewGame = engine::Ref<View_Game>();
  tutorial = engine::Ref<StudioKit::Music::ViewTutorial>();
  gameController = engine::Ref<GameController>();
  songPlayer = engine::Ref<GameSongPlayer>();
}

}  // namespace Tessant::Gnombles
