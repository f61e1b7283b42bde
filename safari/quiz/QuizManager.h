#pragma once
// The quiz to play: the question lookups over the bank, and the manager that picks the questions (the
// stored generated quiz, else the first story quiz not completed, else a new generated one), keeps the
// current question and closes a finished quiz.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "safari/quiz/QuizTable.h"
#include "studiokit/app/SceneSingleton.h"

namespace engine {
class Sprite;
}

namespace Tessant::PellowMiniSafari {

class QuizPooler {
 public:
  // The bank's entries of the table clone, shared.
  std::vector<QuizDataEntry>* entries = nullptr;
  const QuizDataQuestion* currentQuestion = nullptr;

  void Init(QuizData& quizData) { entries = &quizData.entries; }
  QuizDataEntry* GetQuestionOfType(EAnimalType type);
  // A question of the entry drawn at random; null for none.
  QuizDataQuestion* GetQuestion(QuizDataEntry* entry);
  QuizDataQuestion* GetQuestion(EAnimalType type) { return GetQuestion(GetQuestionOfType(type)); }
  QuizDataQuestion* GetQuestion();
  QuizDataQuestion* GetQuestion(EAnimalType type, int index);
  QuizDataQuestion* GetQuestionByID(const std::string& id);
  EAnimalType GetTypeOfQuestion(const std::string& id);
  // Removes the last question of that id from the bank (its whole entry when that has fewer than 2).
  void RemoveQuestion(const QuizDataQuestion& question);
};

class QuizManager : public StudioKit::SceneSingleton<QuizManager> {
 public:
  QuizTable* quizTable = nullptr;
  std::unique_ptr<QuizPooler> quizPooler;
  // The questions of the quiz being played (copies, so that the bank may change meanwhile).
  std::vector<QuizDataQuestion> quiz;
  int index = 0;

  void Init();
  const QuizDataQuestion& GetQuestion() const { return quiz.at(static_cast<size_t>(index)); }
  int GetNumQuestions() const { return static_cast<int>(quiz.size()); }
  const QuizDataQuestion& GetNextQuestion();
  std::string GetQuestionSprite(const QuizDataQuestion& question);
  void QuizComplete();

  std::vector<QuizDataQuestion> GetSavedQuiz();
  std::vector<QuizDataQuestion> GetQuizStoryMode();
  std::vector<QuizDataQuestion> GetQuestionEndlessMode();
  std::vector<QuizDataQuestion> GetQuizQuestions(const QuizDataQuestionList& list);
};

}  // namespace Tessant::PellowMiniSafari
