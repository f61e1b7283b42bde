#pragma once
// The quiz game's store (id 8 on the story player's dispatcher): it walks the questions in order, shows a
// question's extra information between the correct answer and the next question, and ends the game,
// won, after the last one. The quiz cannot be lost. QuizGameAsset is the root the page hosts.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "storygames/kit/StoryGame.h"
#include "storygames/quiz/QuizGameParams.h"
#include "storyplayer/games/IGameAsset.h"
#include "storyplayer/games/IGameExtraInfoEvents.h"
#include "storyplayer/games/MiniGameState.h"

namespace engine {
class Canvas;
}

namespace vta {

class QuizGameStore : public StoryGameStore<QuizGameStore> {
 public:
  static constexpr int StoreID = 8;

  engine::Signal<> OnGameStarted, OnGameEnded, OnGameLost, OnCorrectAnswer, OnWrongAnswer, OnNextQuestion,
      OnExtraInfoStartedShowing, OnExtraInfoFinishedShowing;

  std::shared_ptr<engine::AudioClip> CorrectAnswerClip, WrongAnswerClip, VictoryClip, ButtonClickClip;
  std::shared_ptr<engine::Sprite> AnswerBackImage;
  engine::Color AnswerCorrectTint = engine::Color::White();
  engine::Color AnswerWrongTint = engine::Color::White();
  engine::Color AnswerNormalTint = engine::Color::White();
  GameTextAttributes TitleAttributes, QuestionAttributes, AnswerAttributes;
  std::string QuizTitle;
  std::vector<QuizData> Quiz;
  int CurrentQuiz = 0;
  std::shared_ptr<engine::Sprite> QuestionBackImage;
  float TransitionDelay = 1;
  float FadeDelay = 0.5f;
  float QuestionPanelMinHeight = 550;
  float AnswerPanelMinHeight = 60;
  int AnswerPanelPadding = 20;
  float AnswerMinWidth = 300;
  std::string ContinueText;
  engine::Ref<engine::Canvas> GameCanvas;

  bool ShowingExtraInfo() const { return m_showingExtraInfo; }
  // The current question; null before LoadAssets, for a quiz without questions and after the last one.
  const QuizData* Current() const;

  int FluxStoreID() const override { return StoreID; }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  void LoadAssets(const QuizGameParams& params);
  void StartGame();
  void NextQuiz();

 private:
  bool m_showingExtraInfo = false;
};

class QuizGameAsset : public StoryGameAsset<QuizGameAsset, QuizGameStore, QuizGameParams>, public IGameExtraInfoEvents {
 public:
  static constexpr const char* kWithoutParams =
      "The quiz game was given no parameters of its own; it asks no question";
  bool Active = false;

  engine::Signal<>& OnGameWon() override { return Store->OnGameEnded; }
  engine::Signal<>& OnWrongAnswer() { return Store->OnWrongAnswer; }
  engine::Signal<>& OnNextQuestion() { return Store->OnNextQuestion; }
  engine::Signal<>& OnCorrectAnswer() { return Store->OnCorrectAnswer; }
  engine::Signal<>& OnExtraInfoStartedShowing() override { return Store->OnExtraInfoStartedShowing; }
  engine::Signal<>& OnExtraInfoFinishedShowing() override { return Store->OnExtraInfoFinishedShowing; }
};

}  // namespace vta
