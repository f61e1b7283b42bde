#pragma once
// The quiz game's run-time parameters (one record per page), its questions, its actions and the events
// of its store.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "framework/Flux/FluxInterfaces.h"
#include "storygames/kit/GameTextAttributes.h"
#include "storyplayer/games/IGameParams.h"

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace vta {

// One answer of a question; answers are told apart by identity (two answers may share a text).
struct QuizAnswer {
  std::string Answer;
  bool IsValid = false;
};
using QuizAnswerPtr = std::shared_ptr<QuizAnswer>;

// One question at run time: the correct answer comes first in AnswerList.
struct QuizData {
  std::string ExtraInfo;
  std::string QuizText;
  std::vector<QuizAnswerPtr> AnswerList;
};

class QuizGameParams : public IGameParams {
 public:
  std::shared_ptr<engine::Sprite> QuestionBackImage;
  GameTextAttributes TitleAttributes, QuestionAttributes, AnswerAttributes;
  std::shared_ptr<engine::AudioClip> CorrectAnswerClip, WrongAnswerClip, VictoryClip, ButtonClickClip;
  std::shared_ptr<engine::Sprite> AnswerBackImage;
  engine::Color AnswerCorrectTint = engine::Color::White();
  engine::Color AnswerWrongTint = engine::Color::White();
  engine::Color AnswerNormalTint = engine::Color::White();
  std::string QuizTitle;
  std::vector<QuizData> Quiz;
  // Seconds.
  float TransitionDelay = 1;
  float FadeDelay = 0.5f;
  std::string ContinueText;
  // Layout units.
  float QuestionPanelMinHeight = 550;
  float AnswerPanelMinHeight = 60;
  int AnswerPanelPadding = 20;
  float AnswerMinWidth = 300;

  static std::shared_ptr<QuizGameParams> GetDefault();
};

class QUIZ_CORRECT_ANSWER : public Flux::IFluxAction {};
class QUIZ_WRONG_ANSWER : public Flux::IFluxAction {};
class QUIZ_NEXT_QUESTION : public Flux::IFluxAction {};

class QuizAssetsLoaded : public Flux::IFluxEvent {};
class QuizGameStarted : public Flux::IFluxEvent {};
// The next question is current.
class QuizItemChanged : public Flux::IFluxEvent {};
// Show the current question's extra information.
class QuizShowExtraInfo : public Flux::IFluxEvent {};
class QuizGameEnded : public Flux::IFluxEvent {};

}  // namespace vta
