/*
 * Holds the quiz's data and position and decides what each action leads to. LoadAssets must come
 * first, then StartGame, as actions count only while playing. Events drive the screen, while the
 * signals are handed out through QuizGameAsset. A question with extra information takes two
 * next-question actions, one to show it and one to move on; others take one.
 */
#include "storygames/quiz/QuizGameStore.h"

#include "engine/core/Log.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"

namespace vta {

std::shared_ptr<QuizGameParams> QuizGameParams::GetDefault() {
  auto params = std::make_shared<QuizGameParams>();
  params->AnswerAttributes.TextColor = engine::Color(0, 1, 0, 1);
  params->AnswerAttributes.FontSize = 30;
  params->TitleAttributes.TextColor = engine::Color(0, 0, 1, 1);
  params->TitleAttributes.FontSize = 50;
  params->QuestionAttributes.TextColor = engine::Color(1, 235.0f / 255, 4.0f / 255, 1);
  params->QuestionAttributes.FontSize = 40;
  return params;
}

void QuizGameStore::Initialize() {
  GameState = MiniGameState::Initializing;
  if (engine::Canvas* canvas = GameCanvas.Get()) canvas->worldCamera = engine::Camera::Main();
}

// Points into Quiz, so the result is good only until LoadAssets replaces the list. With three
// questions, 0 to 2 are valid and NextQuiz ends on 3, which gives null.
const QuizData* QuizGameStore::Current() const {
  if (CurrentQuiz < 0 || CurrentQuiz >= static_cast<int>(Quiz.size())) return nullptr;
  return &Quiz[static_cast<size_t>(CurrentQuiz)];
}

void QuizGameStore::LoadAssets(const QuizGameParams& p) {
  TitleAttributes = p.TitleAttributes;
  QuestionAttributes = p.QuestionAttributes;
  AnswerAttributes = p.AnswerAttributes;
  QuestionBackImage = p.QuestionBackImage;
  TransitionDelay = p.TransitionDelay;
  FadeDelay = p.FadeDelay;
  QuizTitle = p.QuizTitle;
  Quiz = p.Quiz;
  AnswerBackImage = p.AnswerBackImage;
  AnswerCorrectTint = p.AnswerCorrectTint;
  AnswerWrongTint = p.AnswerWrongTint;
  AnswerNormalTint = p.AnswerNormalTint;
  AnswerMinWidth = p.AnswerMinWidth;
  AnswerPanelMinHeight = p.AnswerPanelMinHeight;
  QuestionPanelMinHeight = p.QuestionPanelMinHeight;
  AnswerPanelPadding = p.AnswerPanelPadding;
  ContinueText = p.ContinueText;
  CorrectAnswerClip = p.CorrectAnswerClip;
  WrongAnswerClip = p.WrongAnswerClip;
  VictoryClip = p.VictoryClip;
  ButtonClickClip = p.ButtonClickClip;
  CurrentQuiz = 0;
  m_showingExtraInfo = false;
  GameState = MiniGameState::Ready;
  // Emitted last, because the screen reads the copied fields when it handles this event.
  EmitChanges(std::make_shared<QuizAssetsLoaded>());
}

void QuizGameStore::StartGame() {
  BeginPlaying<QuizGameStarted>();
}

void QuizGameStore::OnDispatch(Flux::ActionPtr action) {
  if (!action || GameState != MiniGameState::Playing) return;
  if (Flux::Is<QUIZ_NEXT_QUESTION>(action)) {
    const QuizData* current = Current();
    // Must be tested first: ExtraInfo is still filled in at this point, and the branch below would
    // show it again without end.
    if (m_showingExtraInfo) {
      OnExtraInfoFinishedShowing();
      m_showingExtraInfo = false;
      NextQuiz();
    } else if (current && !current->ExtraInfo.empty()) {
      m_showingExtraInfo = true;
      OnExtraInfoStartedShowing();
      EmitChanges(std::make_shared<QuizShowExtraInfo>());
    } else {
      NextQuiz();
    }
  } else if (Flux::Is<QUIZ_CORRECT_ANSWER>(action)) {
    OnCorrectAnswer();
  } else if (Flux::Is<QUIZ_WRONG_ANSWER>(action)) {
    OnWrongAnswer();
  }
}

void QuizGameStore::NextQuiz() {
  ++CurrentQuiz;
  // At or past the end (a quiz without questions ends at its first move).
  if (CurrentQuiz >= static_cast<int>(Quiz.size())) {
    EndWon<QuizGameEnded>();
  } else {
    OnNextQuestion();
    EmitChanges(std::make_shared<QuizItemChanged>());
  }
}

}  // namespace vta
