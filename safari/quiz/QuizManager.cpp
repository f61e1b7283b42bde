/*
 * Looks up questions in the bank and manages the quiz being played. QuizPooler works directly on
 * the table's entries and hands out pointers into them, while QuizManager copies the chosen
 * questions into its own list. Init must run first: it binds the pooler to the bank, picks the
 * quiz and restores the position. From then on GetNextQuestion advances and records the index, and
 * QuizComplete clears the pending state and saves.
 */
#include "safari/quiz/QuizManager.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "safari/app/ApplicationController.h"

namespace Tessant::PellowMiniSafari {

// ---- lookups ----

QuizDataEntry* QuizPooler::GetQuestionOfType(EAnimalType type) {
  // The entries stay null until the pooler's Init has run; the lookups then report nothing found.
  if (!entries) return nullptr;
  for (QuizDataEntry& entry : *entries)
    if (entry.type == type) return &entry;
  return nullptr;
}

QuizDataQuestion* QuizPooler::GetQuestion(QuizDataEntry* entry) {
  if (!entry || entry->questions.empty()) return nullptr;
  // The upper bound is meant as exclusive: with 3 questions the index must be 0, 1 or 2.
  return &entry->questions[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(entry->questions.size())))];
}

// Draws an entry first and a question within it second, so a question from a small entry comes up
// more often than one from a large entry. An empty entry gives null even if others have questions.
QuizDataQuestion* QuizPooler::GetQuestion() {
  if (!entries || entries->empty()) return nullptr;
  return GetQuestion(&(*entries)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(entries->size())))]);
}

QuizDataQuestion* QuizPooler::GetQuestion(EAnimalType type, int index) {
  QuizDataEntry* entry = GetQuestionOfType(type);
  if (!entry || index < 0 || index >= static_cast<int>(entry->questions.size())) return nullptr;
  return &entry->questions[static_cast<size_t>(index)];
}

QuizDataQuestion* QuizPooler::GetQuestionByID(const std::string& id) {
  if (!entries) return nullptr;
  for (QuizDataEntry& entry : *entries)
    for (QuizDataQuestion& question : entry.questions)
      if (question.id == id) return &question;
  return nullptr;
}

// The first match in bank order decides the type, as in GetQuestionByID, so both agree when an id
// occurs twice.
EAnimalType QuizPooler::GetTypeOfQuestion(const std::string& id) {
  if (!entries) return EAnimalType::None;
  for (QuizDataEntry& entry : *entries)
    for (QuizDataQuestion& question : entry.questions)
      if (question.id == id) return entry.type;
  return EAnimalType::None;
}

void QuizPooler::RemoveQuestion(const QuizDataQuestion& question) {
  if (!entries) return;
  int entryAt = -1, questionAt = -1;
  // The search does not stop at a match, so a duplicated id ends with the position of its last
  // occurrence.
  for (size_t e = 0; e < entries->size(); ++e)
    for (size_t q = 0; q < (*entries)[e].questions.size(); ++q)
      if ((*entries)[e].questions[q].id == question.id) {
        entryAt = static_cast<int>(e);
        questionAt = static_cast<int>(q);
      }
  if (entryAt < 0) return;
  QuizDataEntry& entry = (*entries)[static_cast<size_t>(entryAt)];
  // An entry holding only this question is removed whole, so no empty entry is left behind for the
  // random draw. Either erase shifts elements, which invalidates pointers obtained earlier from
  // the lookups.
  if (entry.questions.size() < 2)
    entries->erase(entries->begin() + entryAt);
  else
    entry.questions.erase(entry.questions.begin() + questionAt);
}

// ---- the quiz ----

std::vector<QuizDataQuestion> QuizManager::GetQuizQuestions(const QuizDataQuestionList& list) {
  // Turns stored ids into copies of the questions, in list order. Ids the bank no longer has are
  // skipped, so the quiz can be shorter than the list. The pooler must already exist.
  std::vector<QuizDataQuestion> questions;
  for (const std::string& id : list.questions)
    if (const QuizDataQuestion* q = quizPooler->GetQuestionByID(id)) questions.push_back(*q);
  return questions;
}

std::vector<QuizDataQuestion> QuizManager::GetSavedQuiz() {
  const QuizDataQuestionList* saved = quizTable ? quizTable->GetQuiz(std::string(SaveLoadId::SavedQuiz)) : nullptr;
  return saved ? GetQuizQuestions(*saved) : std::vector<QuizDataQuestion>();
}

std::vector<QuizDataQuestion> QuizManager::GetQuizStoryMode() {
  const QuizDataQuestionList* current = quizTable ? quizTable->GetCurrentQuiz() : nullptr;
  return current ? GetQuizQuestions(*current) : std::vector<QuizDataQuestion>();
}

// Draws one question for each animal's type and stores the result as the saved quiz, so the next
// Init finds the same questions instead of drawing new ones.
std::vector<QuizDataQuestion> QuizManager::GetQuestionEndlessMode() {
  std::vector<const QuizDataQuestion*> drawn;
  ApplicationController* app = ApplicationController::Instance();
  if (app)
    for (AnimalData* species : app->GetAnimals()) {
      if (!species) continue;
      const QuizDataQuestion* q = quizPooler->GetQuestion(quizPooler->GetQuestionOfType(species->type));
      // Compares addresses in the bank: two animals of one type that draw the same question add it
      // once, so there may be fewer questions than animals.
      if (q && std::find(drawn.begin(), drawn.end(), q) == drawn.end()) drawn.push_back(q);
    }
  if (quizTable) quizTable->AddQuiz(SaveLoadId::SavedQuiz, drawn);
  std::vector<QuizDataQuestion> questions;
  for (const QuizDataQuestion* q : drawn) questions.push_back(*q);
  return questions;
}

void QuizManager::Init() {
  ApplicationController* app = ApplicationController::Instance();
  quizTable = app ? &app->GetQuizTable() : nullptr;
  // Created before the quiz is chosen, because each of the three sources below resolves its
  // questions through it.
  quizPooler = std::make_unique<QuizPooler>();
  if (quizTable) quizPooler->Init(quizTable->quizData);
  if (quizTable && quizTable->GetQuiz(std::string(SaveLoadId::SavedQuiz)))
    quiz = GetSavedQuiz();
  else if (quizTable && quizTable->GetCurrentQuiz())
    quiz = GetQuizStoryMode();
  else
    quiz = GetQuestionEndlessMode();
  index = app ? app->GetPersistentData().GetQuizQuestionIndex() : 0;
  // A pending index past the quiz (a bank changed under a stored quiz) starts it again rather than
  // reading beyond its end.
  if (index < 0 || index >= GetNumQuestions()) index = 0;
}

// Advances the quiz, so it is not a way to peek. The reference stays valid until the quiz list
// changes.
const QuizDataQuestion& QuizManager::GetNextQuestion() {
  index += 1;
  // Past the last question -1 is stored, meaning no quiz is pending. With 5 questions, going from
  // 4 to 5 stores -1 and returns question 4 again because of the clamp below.
  if (ApplicationController* app = ApplicationController::Instance())
    app->GetPersistentData().SetQuizQuestionIndex(index < GetNumQuestions() ? index : -1);
  return quiz.at(static_cast<size_t>(std::min(index, GetNumQuestions() - 1)));
}

// Goes from the question's id to its animal type and from there to the animal's picture; an empty
// name makes the board hide the picture.
std::string QuizManager::GetQuestionSprite(const QuizDataQuestion& question) {
  ApplicationController* app = ApplicationController::Instance();
  if (!app || !quizPooler) return {};
  const AnimalData* data = app->GetAnimalTable().GetAnimalData(quizPooler->GetTypeOfQuestion(question.id));
  return data ? data->cardBoardImage : std::string();
}

void QuizManager::QuizComplete() {
  ApplicationController* app = ApplicationController::Instance();
  if (!app) return;
  // Only story mode marks its quiz as done, and that has to happen while GetCurrentQuiz still
  // returns the quiz just played.
  if (app->GetGameMode() == GameMode::Story)
    if (QuizDataQuestionList* current = app->GetQuizTable().GetCurrentQuiz()) current->lockableContent.unlocked = true;
  app->GetPersistentData().SetQuizQuestionIndex(-1);
  // A saved quiz left in the table would be picked first by the next Init and played again.
  if (app->GetQuizTable().GetQuiz(std::string(SaveLoadId::SavedQuiz))) app->GetQuizTable().RemoveQuiz(SaveLoadId::SavedQuiz);
  // Saving comes last so that the unlock, the cleared index and the removed quiz are written
  // together.
  app->Save();
}

}  // namespace Tessant::PellowMiniSafari
