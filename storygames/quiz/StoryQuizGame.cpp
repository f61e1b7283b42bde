/*
 * Turns the quiz section of a story document into the parameters the quiz runs on. Read fills the
 * fields from JSON, the two resource lists name the images and sounds that are given, and
 * BuildParams converts everything into a fresh QuizGameParams. Texts are chosen for the context
 * current at that call. SetPage has to come before BuildParams for the story's click sound to be
 * used.
 */
#include "storygames/quiz/StoryQuizGame.h"

#include "storygames/kit/StoryConversionExtensions.h"
#include "storyplayer/model/Story.h"

namespace vta {

using namespace StoryConversionExtensions;

std::unique_ptr<StoryQuizGame> StoryQuizGame::Read(const engine::JsonNode& section) {
  auto game = std::make_unique<StoryQuizGame>();
  engine::json::Read(section, *game);
  return game;
}

std::shared_ptr<QuizGameParams> StoryQuizGame::BuildParams() const {
  // Starts from the defaults, so a parameter not assigned below keeps its default value.
  auto params = QuizGameParams::GetDefault();
  params->AnswerBackImage = ToSprite(AnswerImage);
  params->QuestionBackImage = ToSpriteIfGiven(QuestionImage);
  params->TitleAttributes = ToGameTextAttributes(TitleAttributes);
  params->QuestionAttributes = ToGameTextAttributes(QuestionAttributes);
  params->AnswerAttributes = ToGameTextAttributes(AnswerAttributes);
  params->CorrectAnswerClip = ToAudioClip(CorrectAnswerSoundEffect);
  params->VictoryClip = ToAudioClip(VictorySoundEffect);
  params->WrongAnswerClip = ToAudioClip(WrongAnswerSoundEffect);
  // With no page set, or a page without a story, the click clip stays at its default.
  if (Page && Page->Story) params->ButtonClickClip = ToAudioClip(Page->Story->ButtonClickSound);
  params->AnswerCorrectTint = RightAnswerTintColor.Color;
  params->AnswerWrongTint = WrongAnswerTintColor.Color;
  params->QuizTitle = QuizzTitle.ValueForCurrentContext();
  params->TransitionDelay = 0.5f;
  params->FadeDelay = 0.3f;
  params->ContinueText = ContinueText.IsEmpty() ? kDefaultContinueText : ContinueText.ValueForCurrentContext();
  for (const StoryQuizzQuestion& question : Questions) {
    QuizData data;
    data.QuizText = question.Question.ValueForCurrentContext();
    data.ExtraInfo = question.ExtraInfo.ValueForCurrentContext();
    // The correct answer goes in first and carries the true flag; one correct and three other
    // answers give a list of four.
    data.AnswerList.push_back(
        std::make_shared<QuizAnswer>(QuizAnswer{question.CorrectAnswer.ValueForCurrentContext(), true}));
    for (const StoryString& other : question.OtherAnswers)
      data.AnswerList.push_back(std::make_shared<QuizAnswer>(QuizAnswer{other.ValueForCurrentContext(), false}));
    params->Quiz.push_back(std::move(data));
  }
  return params;
}

// The pointers lead into this object's own fields, so they are valid only while it lives.
std::vector<StoryImageResource*> StoryQuizGame::ImageResources() {
  std::vector<StoryImageResource*> images;
  for (StoryImageResource* image : {&AnswerImage, &QuestionImage})
    if (!image->IsEmpty()) images.push_back(image);
  return images;
}

std::vector<StoryAudioResource*> StoryQuizGame::AudioResources() {
  std::vector<StoryAudioResource*> sounds;
  for (StoryAudioResource* sound : {&CorrectAnswerSoundEffect, &VictorySoundEffect, &WrongAnswerSoundEffect})
    if (!sound->IsEmpty()) sounds.push_back(sound);
  return sounds;
}

}  // namespace vta
