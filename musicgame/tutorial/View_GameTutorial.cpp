/*
 * Runs the gameplay tutorial and records that the player has been through it. The state sets up
 * the controller and song player for tutorial play, then listens to the view. When StartCompletion
 * is called, the view mutes the metronome, shows its closing panel for a while and raises
 * OnTutorialCompleted; the skip button reaches the same handler directly. That handler saves the
 * flag and moves the flow forward.
 */
#include "musicgame/tutorial/View_GameTutorial.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/game/GameController.h"
#include "musicgame/tutorial/Tutorial.h"
#include "musicgame/ui/ScoreVisualizer.h"

namespace Tessant::Gnombles {

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void View_GameTutorial::ExtendStart() {
  // The base game view does its own setup first; the skip listener is added on top of it.
  View_Game::ExtendStart();
  if (engine::Button* skip = skipButton.Get()) skip->onClick.AddListener([this] { OnSkipButtonClick(); });
}

// Mutes the metronome by volume and does not stop it. Skipping, going back and completing all pass
// through here.
void View_GameTutorial::Silence() {
  if (engine::AudioSource* tick = metronome.Get()) tick->SetVolume(0.0f);
}

void View_GameTutorial::OnSkipButtonClick() {
  Silence();
  onSkipButtonClick();
}

void View_GameTutorial::SelectBack() {
  View_Game::SelectBack();
  Silence();
}

void View_GameTutorial::StartCompletion() { StartCoroutine(Completion()); }

// A coroutine: it gives up control at the co_yield and resumes after the panel time, so the
// completion signal comes only once the panel has had its time on screen.
engine::Routine View_GameTutorial::Completion() {
  Silence();
  Show(tutorialCompletedPanel, true);
  const engine::WaitForSeconds panel{tutorialCompletedPanelTime};
  co_yield panel;
  OnTutorialCompleted();
}

void State_GameplayTutorial::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                          int layer) {
  FSM_Base::OnStateEnter(animator, info, layer);
  ApplicationController* app = ApplicationController::Instance();
  View_GameTutorial* view = app ? dynamic_cast<View_GameTutorial*>(app->CurrentView()) : nullptr;
  viewGameTutorial = engine::Ref<View_GameTutorial>(view);
  if (!view) return;
  // The cast gives null when the view's overlay is of another kind, so this reference may be empty
  // even though the view was found.
  tutorial = engine::Ref<Tutorial_Gameplay>(dynamic_cast<Tutorial_Gameplay*>(view->GetTutorial()));
  gameController = view->gameController;
  songPlayer = view->songPlayer;

  Show(view->tutorialStartPanel, false);
  if (ScoreVisualizer* counter = view->scoreVisualizer.Get()) counter->Object().SetActive(true);
  Show(view->backButton, true);
  if (engine::Button* skip = view->skipButton.Get()) skip->Object().SetActive(true);

  GameController* controller = gameController.Get();
  GameSongPlayer* lane = songPlayer.Get();
  // The order matters to keep: the controller is initialised, the song player set up, and only
  // then is the tutorial started.
  if (controller) controller->InitializeTutorial();
  if (lane) lane->SetupTutorial();
  if (controller) controller->StartTutorial();

  m_events.push_back(view->OnBackSelected.ConnectScoped([this] {
    // Going back leaves the tutorial flag untouched, so picking a song again leads here until the
    // tutorial is completed or skipped.
    Leave([this] { GoBackward(); });
    FadeMusicOut();
  }));
  m_events.push_back(view->OnPauseSelected.ConnectScoped([this] {
    if (GameController* c = gameController.Get()) c->PauseGame();
  }));
  m_events.push_back(view->OnTutorialCompleted.ConnectScoped([this] { OnTutorialCompleted(); }));
  // Skipping counts as completing: it sets the same flag, and the song selection then goes
  // straight to the game.
  m_events.push_back(view->onSkipButtonClick.ConnectScoped([this] { OnTutorialCompleted(); }));
  BeginScreen(view, MusicOnEntry::Keep);
  FadeMusicOut();
}

void State_GameplayTutorial::OnTutorialCompleted() {
  ApplicationController* app = ApplicationController::Instance();
  // Saves only when the flag changes, so replaying a finished tutorial writes nothing.
  if (app && !app->GetPersistentData().gameTutorialCompleted) {
    app->GetPersistentData().gameTutorialCompleted = true;
    app->Save();
  }
  Leave([this] { GoForward(); });
  FadeMusicOut();
}

void State_GameplayTutorial::ActionKeyEscape() {
  if (!viewGameTutorial) return;
  Leave([this] { GoForward(); });
}

void State_GameplayTutorial::OnTutorialEnd() { Leave([this] { GoForward(); }); }

void State_GameplayTutorial::OnTutorialBeatboxStepEnd() {
  if (GameController* controller = gameController.Get()) controller->PauseGame();
}

void State_GameplayTutorial::OntutorialKeyToPlay() {
  SettutorialKeyEnabled(false);
  if (View_GameTutorial* view = viewGameTutorial.Get()) view->EnableBounce();
}

void State_GameplayTutorial::SetControlsEnabled(bool enabled) {
  View_GameTutorial* view = viewGameTutorial.Get();
  if (!view) return;
  tutorial = engine::Ref<Tutorial_Gameplay>(dynamic_cast<Tutorial_Gameplay*>(view->GetTutorial()));
  // Switching off only refreshes the overlay reference; the locks below are touched when switching
  // on.
  if (!enabled) return;
  Show(view->pauseButtonLock, false);
  ApplicationController* app = ApplicationController::Instance();
  // The back button stays locked until the whole first-run tour is done, which is a different flag
  // from the gameplay tutorial's.
  if (app && app->GetPersistentData().tutorialCompleted) Show(view->backButtonLock, false);
}

void State_GameplayTutorial::SettutorialKeyEnabled(bool) {
  if (View_GameTutorial* view = viewGameTutorial.Get())
    tutorial = engine::Ref<Tutorial_Gameplay>(dynamic_cast<Tutorial_Gameplay*>(view->GetTutorial()));
}

void State_GameplayTutorial::ExtendExit() {
  // Nothing was connected if entry found no view, so there is nothing to undo. The same test makes
  // a second call harmless, since the reference is emptied below.
  if (!viewGameTutorial) return;
  if (ApplicationController* app = ApplicationController::Instance()) app->StopAllCoroutines();
  m_events.clear();
  viewGameTutorial = engine::Ref<View_GameTutorial>();
  tutorial = engine::Ref<Tutorial_Gameplay>();
  gameController = engine::Ref<GameController>();
  songPlayer = engine::Ref<GameSongPlayer>();
}

}  // namespace Tessant::Gnombles
