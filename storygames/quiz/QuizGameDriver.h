#pragma once
// A developer's stand for the quiz without a story: on start it instantiates the quiz template, fills a
// parameter record from its own fields and a generated quiz, logs the store's events, and 2 s later
// starts the game and switches its object off.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "storygames/quiz/QuizGameParams.h"

namespace vta {

class QuizGameDriver : public engine::Component {
 public:
  static constexpr const char* kFillerQuestion = "Which of these answers is the true one?";
  static constexpr float kStartDelay = 2;

  std::string GameTemplate;
  std::shared_ptr<engine::Sprite> QuestionBackImage, AnswerBackImage;
  engine::Color AnswerCorrectTint = engine::Color::White();
  engine::Color AnswerWrongTint = engine::Color::White();
  engine::Color AnswerNormalTint = engine::Color::White();
  std::shared_ptr<engine::AudioClip> CorrectAnswerClip, WrongAnswerClip, VictoryClip;
  std::string QuizTitle = "Quiz";
  float TransitionDelay = 0.5f;
  float FadeDelay = 0.3f;
  float QuestionPanelMinHeight = 550;
  float AnswerPanelMinHeight = 60;
  int AnswerPanelPadding = 20;
  float AnswerMinWidth = 300;
  std::string ContinueText = "Continue";
  // The font of the three text styles.
  std::string Font = "Arial";

  engine::SceneObject* Game() const { return m_game.Get(); }

  // 3 to 9 questions with the filler text, extra information on the even ones, 3 to 5 answers each, the
  // first one correct.
  static std::vector<QuizData> GenerateQuiz();
  std::shared_ptr<QuizGameParams> BuildParams() const;

  void Start() override;

 private:
  engine::Ref<engine::SceneObject> m_game;
};

}  // namespace vta
