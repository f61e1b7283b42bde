#pragma once
// The quiz section of a story page (page key "QuizzGame"): its document fields, the resources loaded
// with the page and the builder of the game's parameters. A lost game changes nothing: the quiz cannot be
// lost.

#include <memory>
#include <vector>

#include "engine/io/Json.h"
#include "storygames/quiz/QuizGameParams.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {

class StoryPage;

struct StoryQuizzQuestion {
  StoryString Question;
  StoryString CorrectAnswer;
  // The wrong answers.
  std::vector<StoryString> OtherAnswers;
  // Empty: no extra information.
  StoryString ExtraInfo;

  VTA_FIELDS(Question, CorrectAnswer, OtherAnswers, ExtraInfo)
};

class StoryQuizGame : public IStoryGame {
 public:
  static constexpr const char* kDefaultContinueText = "Continue";

  StoryImageResource QuestionImage;
  StoryImageResource AnswerImage;
  StoryTextAttributes TitleAttributes;
  StoryTextAttributes QuestionAttributes;
  StoryTextAttributes AnswerAttributes;
  StoryAudioResource CorrectAnswerSoundEffect;
  StoryAudioResource WrongAnswerSoundEffect;
  StoryAudioResource VictorySoundEffect;
  StoryColor RightAnswerTintColor = StoryColor::White();
  StoryColor WrongAnswerTintColor = StoryColor::White();
  StoryString QuizzTitle;
  StoryString ContinueText;
  std::vector<StoryQuizzQuestion> Questions;
  // The page holding the section (not in the document); gives the story's button click sound.
  const StoryPage* Page = nullptr;

  static std::unique_ptr<StoryQuizGame> Read(const engine::JsonNode& section);

  StoryGameType GameType() const override { return StoryGameType::Quizz; }
  GameParamsPtr GameParams() const override { return BuildParams(); }
  std::shared_ptr<QuizGameParams> BuildParams() const;
  std::vector<StoryImageResource*> ImageResources() override;
  std::vector<StoryAudioResource*> AudioResources() override;
  std::vector<const StoryTextAttributes*> TextsAttributes() const override {
    return {&TitleAttributes, &AnswerAttributes, &QuestionAttributes};
  }
  StoryAction OnGameLost() const override { return StoryAction::None(); }
  void SetPage(const StoryPage& page) override { Page = &page; }

  VTA_FIELDS(QuestionImage, AnswerImage, TitleAttributes, QuestionAttributes, AnswerAttributes,
             CorrectAnswerSoundEffect, WrongAnswerSoundEffect, VictorySoundEffect, RightAnswerTintColor,
             WrongAnswerTintColor, QuizzTitle, ContinueText, Questions)
};

}  // namespace vta
