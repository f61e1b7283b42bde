/*
 * Runs the quiz on its own, with made-up questions and the driver's own settings in place of a
 * story page. Start makes the game from its template, hands it the parameters, connects log lines
 * to the store's signals and schedules the start.
 */
#include "storygames/quiz/QuizGameDriver.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "storygames/kit/GameDriver.h"
#include "storygames/quiz/QuizGameStore.h"

namespace vta {

std::vector<QuizData> QuizGameDriver::GenerateQuiz() {
  std::vector<QuizData> quiz(static_cast<size_t>(engine::Random::Range(3, 10)));
  for (size_t q = 0; q < quiz.size(); ++q) {
    QuizData& data = quiz[q];
    data.QuizText = kFillerQuestion;
    // Only even-numbered questions (0, 2, 4 and so on) get extra information, so a run shows
    // questions both with and without it.
    if (q % 2 == 0) data.ExtraInfo = "Extra information about question " + std::to_string(q);
    const int answers = engine::Random::Range(3, 6);
    // Answer 0 is the single correct one and says so in its text: "A: 0 True", then "A: 1 False",
    // "A: 2 False". The list is built in that order, with no shuffling here.
    for (int a = 0; a < answers; ++a)
      data.AnswerList.push_back(std::make_shared<QuizAnswer>(
          QuizAnswer{"A: " + std::to_string(a) + " " + (a == 0 ? "True" : "False"), a == 0}));
  }
  return quiz;
}

// Copies the driver's fields into a fresh record, so each call also generates a new quiz.
std::shared_ptr<QuizGameParams> QuizGameDriver::BuildParams() const {
  auto params = std::make_shared<QuizGameParams>();
  params->QuestionBackImage = QuestionBackImage;
  params->AnswerBackImage = AnswerBackImage;
  params->AnswerCorrectTint = AnswerCorrectTint;
  params->AnswerWrongTint = AnswerWrongTint;
  params->AnswerNormalTint = AnswerNormalTint;
  params->CorrectAnswerClip = CorrectAnswerClip;
  params->WrongAnswerClip = WrongAnswerClip;
  params->VictoryClip = VictoryClip;
  params->QuizTitle = QuizTitle;
  params->TransitionDelay = TransitionDelay;
  params->FadeDelay = FadeDelay;
  params->QuestionPanelMinHeight = QuestionPanelMinHeight;
  params->AnswerPanelMinHeight = AnswerPanelMinHeight;
  params->AnswerPanelPadding = AnswerPanelPadding;
  params->AnswerMinWidth = AnswerMinWidth;
  params->ContinueText = ContinueText;
  // The three text styles share the driver's Font and differ only in colour and size.
  const auto style = [this](engine::Color colour, int size) {
    GameTextAttributes attributes;
    attributes.TextFont = Font;
    attributes.TextColor = colour;
    attributes.FontSize = size;
    return attributes;
  };
  params->AnswerAttributes = style(engine::Color(0, 1, 0, 1), 30);
  params->TitleAttributes = style(engine::Color(0, 0, 1, 1), 50);
  params->QuestionAttributes = style(engine::Color(1, 235.0f / 255, 4.0f / 255, 1), 40);
  params->Quiz = GenerateQuiz();
  return params;
}

void QuizGameDriver::Start() {
  engine::SceneObject* game = engine::Instantiate(GameTemplate, nullptr);
  auto* asset = game ? game->GetComponent<QuizGameAsset>() : nullptr;
  // Covers both a template that could not be instantiated and one whose root lacks the quiz
  // component.
  if (!asset) {
    engine::Log::Error("The quiz driver's template " + GameTemplate + " has no quiz");
    return;
  }
  m_game = game;
  // The parameters go in before the start is scheduled, because InitializeGame is what makes the
  // store load its assets.
  asset->InitializeGame(BuildParams());
  QuizGameStore& store = *asset->Store;
  // Connected before the delayed start, so that the started signal is logged too. The handlers
  // capture nothing and so do not depend on the driver's lifetime.
  store.OnGameStarted.Connect([] { engine::Log::Info("Quiz started"); });
  store.OnGameEnded.Connect([] { engine::Log::Info("Quiz ended"); });
  store.OnCorrectAnswer.Connect([] { engine::Log::Info("Quiz: correct answer"); });
  store.OnWrongAnswer.Connect([] { engine::Log::Info("Quiz: wrong answer"); });
  store.OnNextQuestion.Connect([] { engine::Log::Info("Quiz: next question"); });
  StartGameLater(*this, asset, kStartDelay);
}

}  // namespace vta
