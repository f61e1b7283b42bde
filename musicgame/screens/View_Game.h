#pragma once
// One play of the chosen song: the lane and its judge, the pause, resume and back buttons, the song
// completed panel and the game-over popup; the state hands the results to the application controller,
// which rates the play.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "musicgame/flow/ScreenState.h"
#include "studiokit/flow/FSM_PlayableAnimation.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
}  // namespace engine

namespace Tessant::Gnombles {

class GameController;
class GameSongPlayer;
class ReskinnableUnlockableInstrument;
class ScoreVisualizer;

class View_Game : public StudioKit::Music::UIView, public StudioKit::Music::InstrumentView {
 public:
  engine::Signal<> OnBackSelected, OnPauseSelected;

  engine::Ref<GameController> gameController;
  engine::Ref<GameSongPlayer> songPlayer;
  engine::Ref<engine::AudioSource> audioTapButton;
  engine::Ref<ScoreVisualizer> scoreVisualizer;
  engine::Ref<engine::SceneObject> backButton, pauseButton, pauseButtonLock, backButtonLock;
  engine::Ref<StudioKit::Music::UIObject> pausePanel;
  engine::Ref<engine::Button> resumeButton;
  engine::Ref<engine::SceneObject> songCompletedPanel;
  engine::Ref<StudioKit::Music::UIObject> gameOverPanel;
  engine::Ref<StudioKit::Music::UIPopup> gameOverPopup;
  float completePanelTime = 2.0f;
  engine::Ref<ReskinnableUnlockableInstrument> unlockedInstrument;
  engine::Ref<engine::Animator> bounceAnimator;
  engine::Ref<engine::AudioSource> baseSpeaker, melodySpeaker;

  // Binds the resume button.
  void ExtendStart() override;
  virtual void SelectBack();
  void SelectPause();
  void SelectResume();
  void SetUnlockedInstrumentEnabled(bool enabled) override;
  void EnableBounce();
  void DisableBounce();

 protected:
  void Tap();
};

class State_Game_Gameplay : public ScreenState {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  // The device back key is not handled during a play.
  void OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) override {}
  void ActionKeyEscape() override;
  void OnSongEnd();
  bool SongEnd() const { return songEnd; }

  // Handlers for the gameplay overlay's animated steps (nothing subscribes them).
  void OnTutorialKeyStepEnd() {}
  void OnTutorialBeatboxStepEnd();
  void OntutorialKeyToPlay();
  void OnTutorialEnd();
  void SetControlsEnabled(bool enabled);
  void SettutorialKeyEnabled(bool enabled);

 protected:
  void ExtendExit() override;

 private:
  engine::Routine CompletedPanel(float seconds);

  engine::Ref<View_Game> viewGame;
  engine::Ref<StudioKit::Music::ViewTutorial> tutorial;
  engine::Ref<GameController> gameController;
  engine::Ref<GameSongPlayer> songPlayer;
  bool songEnd = false;
  std::vector<engine::Connection> m_events;
};

}  // namespace Tessant::Gnombles
