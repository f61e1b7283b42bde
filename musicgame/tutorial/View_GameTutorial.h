#pragma once
// The gameplay tutorial before the child's first real play: four notes, one per colour, come down the lane
// one at a time to a metronome; each must be hit before the next comes. Completing or skipping it is saved.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "musicgame/game/GameSongPlayer.h"
#include "musicgame/screens/View_Game.h"

namespace engine {
class AudioSource;
class Button;
}  // namespace engine

namespace Tessant::Gnombles {

class Tutorial_Gameplay;

class View_GameTutorial : public View_Game, public TutorialCompletionScreen {
 public:
  engine::Signal<> onSkipButtonClick, OnTutorialCompleted;

  engine::Ref<engine::Button> skipButton;
  engine::Ref<engine::SceneObject> tutorialStartPanel, tutorialCompletedPanel;
  float tutorialCompletedPanelTime = 2.5f;
  // The lane's metronome, silenced here.
  engine::Ref<engine::AudioSource> metronome;

  void ExtendStart() override;
  void OnSkipButtonClick();
  void SelectBack() override;
  void CompleteTutorial() { OnTutorialCompleted(); }
  // After the fourth note: silence, the completed panel for its time, then OnTutorialCompleted.
  void StartCompletion() override;

  engine::Button* GetSkipButton() const { return skipButton.Get(); }
  engine::SceneObject* GetTutorialStartPanel() const { return tutorialStartPanel.Get(); }
  engine::SceneObject* GetTutorialCompletedPanel() const { return tutorialCompletedPanel.Get(); }
  engine::AudioSource* GetMetronome() const { return metronome.Get(); }

 private:
  void Silence();
  engine::Routine Completion();
};

class State_GameplayTutorial : public ScreenState {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  // The device back key: on with "Forward", nothing saved.
  void ActionKeyEscape() override;
  void OnTutorialCompleted();

  // Handlers for the overlay's animated steps (nothing subscribes them).
  void OnTutorialEnd();
  void OnTutorialBeatboxStepEnd();
  void OntutorialKeyToPlay();
  void SetControlsEnabled(bool enabled);
  void SettutorialKeyEnabled(bool enabled);

 protected:
  void ExtendExit() override;

 private:
  engine::Ref<View_GameTutorial> viewGameTutorial;
  engine::Ref<Tutorial_Gameplay> tutorial;
  engine::Ref<GameController> gameController;
  engine::Ref<GameSongPlayer> songPlayer;
  float clipTime = 0.0f;
  float clipTimer = 0.0f;
  std::vector<engine::Connection> m_events;
};

}  // namespace Tessant::Gnombles
