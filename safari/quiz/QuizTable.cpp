/*
 * Keeps the story quizzes in one vector and turns them into a JSON save record and back. The save
 * root works through a pointer to the table's vector, so saving reads the live quizzes and loading
 * replaces them in place. The lookups hand out pointers into the same vector: a pointer taken
 * before a load, an add or a removal must be looked up again afterwards.
 */
#include "safari/quiz/QuizTable.h"

namespace Tessant::PellowMiniSafari {

QuizSaveRoot::QuizSaveRoot(std::string recordId, std::vector<QuizDataQuestionList>* list)
    : SaveLoadData(std::move(recordId)), quizzes(list ? list : &m_own) {}

std::string QuizSaveRoot::ToJson() const {
  engine::JsonWriter w;
  w.BeginObject();
  w.Key("id");
  w.String(id);
  w.Key("quizzes");
  w.BeginArray();
  for (const QuizDataQuestionList& quiz : *quizzes) {
    w.BeginObject();
    w.Key("lockableContent");
    w.BeginObject();
    w.Key("id");
    w.String(quiz.lockableContent.id);
    w.Key("unlocked");
    w.Bool(quiz.lockableContent.unlocked);
    w.EndObject();
    w.Key("questions");
    w.BeginArray();
    for (const std::string& question : quiz.questions) w.String(question);
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
  return w.Take();
}

// The quizzes are collected aside and moved in at the end, so a malformed quiz that throws halfway
// leaves the old list whole, though the id may already be replaced. Without a "quizzes" array the
// list stays as it was; an empty array clears it.
void QuizSaveRoot::OverwriteFromJson(std::string_view text) {
  const engine::JsonNode n = engine::JsonNode::Parse(text);
  if (!n.IsObject()) throw engine::JsonError("a saved record is not a JSON object");
  if (n["id"].IsString()) id = n["id"].AsString();
  const engine::JsonNode stored = n["quizzes"];
  if (!stored.IsArray()) return;
  std::vector<QuizDataQuestionList> restored;
  for (size_t i = 0; i < stored.Size(); ++i) {
    const engine::JsonNode q = stored.At(i);
    if (!q.IsObject()) throw engine::JsonError("a saved quiz is not a JSON object");
    QuizDataQuestionList quiz;
    const engine::JsonNode lock = q["lockableContent"];
    if (lock["id"].IsString()) quiz.lockableContent.id = lock["id"].AsString();
    if (lock["unlocked"].IsBool()) quiz.lockableContent.unlocked = lock["unlocked"].AsBool();
    const engine::JsonNode ids = q["questions"];
    for (size_t j = 0; ids.IsArray() && j < ids.Size(); ++j)
      if (ids.At(j).IsString()) quiz.questions.push_back(ids.At(j).AsString());
    restored.push_back(std::move(quiz));
  }
  *quizzes = std::move(restored);
}

QuizDataQuestionList* QuizTable::GetQuiz(const std::string& quizId) {
  for (QuizDataQuestionList& quiz : quizzes)
    if (quiz.lockableContent.id == quizId) return &quiz;
  return nullptr;
}

QuizDataQuestionList* QuizTable::GetQuiz(int index) {
  if (index < 0 || index >= static_cast<int>(quizzes.size())) return nullptr;
  return &quizzes[static_cast<size_t>(index)];
}

QuizDataQuestionList* QuizTable::GetCurrentQuiz() {
  for (QuizDataQuestionList& quiz : quizzes)
    if (!quiz.lockableContent.unlocked) return &quiz;
  return nullptr;
}

// Null questions are dropped and just the ids are stored. The quiz goes last, so GetCurrentQuiz
// reaches it after the unfinished ones before it.
void QuizTable::AddQuiz(const std::string& quizId, const std::vector<const QuizDataQuestion*>& questions) {
  std::vector<std::string> ids;
  for (const QuizDataQuestion* question : questions)
    if (question) ids.push_back(question->id);
  quizzes.emplace_back(quizId, std::move(ids));
}

void QuizTable::RemoveQuiz(const std::string& quizId) {
  for (auto it = quizzes.begin(); it != quizzes.end(); ++it)
    if (it->lockableContent.id == quizId) {
      quizzes.erase(it);
      return;
    }
}

std::vector<StudioKit::SaveLoadData*> QuizTable::GetData() {
  // The table keeps the shared pointer because the caller gets a raw one.
  m_roots.push_back(std::make_shared<QuizSaveRoot>(SaveLoadId::SaveQuizRoot, &quizzes));
  return {m_roots.back().get()};
}

}  // namespace Tessant::PellowMiniSafari
