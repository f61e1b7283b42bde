#pragma once
// The safari's quiz content: the question bank (questions per species), the story quizzes in playing
// order, and the record that saves the quizzes with their completed flags.

#include <memory>
#include <string>
#include <vector>

#include "safari/app/Records.h"
#include "safari/app/Types.h"
#include "studiokit/save/SaveLoadData.h"

namespace Tessant::PellowMiniSafari {

struct QuizDataAnswer {
  // Localization key.
  std::string text;
  bool correct = false;
  VTA_FIELDS(text, correct)

  const std::string& Text() const { return text; }
  bool Correct() const { return correct; }
};

struct QuizDataQuestion {
  // Unique in the bank.
  std::string id;
  // Localization key of the question.
  std::string text;
  // Localization key whose text names the question's voice resource; may be empty.
  std::string audioPathID;
  // In the order they are shown.
  std::vector<QuizDataAnswer> answers;
  VTA_FIELDS(id, text, audioPathID, answers)

  const std::string& ID() const { return id; }
  const std::string& Text() const { return text; }
  const std::string& AudioPathID() const { return audioPathID; }
  void SetAudioPathID(std::string value) { audioPathID = std::move(value); }
  const std::vector<QuizDataAnswer>& Answers() const { return answers; }
};

struct QuizDataEntry {
  EAnimalType type = EAnimalType::None;
  std::vector<QuizDataQuestion> questions;
  VTA_FIELDS(type, questions)

  EAnimalType Type() const { return type; }
  std::vector<QuizDataQuestion>& Questions() { return questions; }
};

struct QuizData {
  std::vector<QuizDataEntry> entries;
  VTA_FIELDS(entries)
  std::vector<QuizDataEntry>& Entries() { return entries; }
};

// One quiz: its lock (unlocked = completed) and its question ids in asking order.
struct QuizDataQuestionList {
  QuizDataQuestionList() = default;
  QuizDataQuestionList(const std::string& id, std::vector<std::string> questionIds)
      : lockableContent(id), questions(std::move(questionIds)) {}

  LockableContent lockableContent;
  std::vector<std::string> questions;

  std::vector<std::string>& Questions() { return questions; }
};

// The saved form of the quiz table's quizzes. It holds the table's own list (not a copy), so that loading
// puts the stored quizzes into the table. A root made for reading alone holds a list of its own.
class QuizSaveRoot : public StudioKit::SaveLoadData {
 public:
  static constexpr const char* FullClassName = "Tessant.PellowMiniSafari.QuizSaveRoot";
  explicit QuizSaveRoot(std::string id, std::vector<QuizDataQuestionList>* quizzes = nullptr);

  std::vector<QuizDataQuestionList>& Quizzes() { return *quizzes; }

  std::string ClassTypeName() const override { return FullClassName; }
  std::string ToJson() const override;
  void OverwriteFromJson(std::string_view text) override;

 private:
  std::vector<QuizDataQuestionList> m_own;
  std::vector<QuizDataQuestionList>* quizzes;
};

class QuizTable : public StudioKit::ISaveLoadRoot {
 public:
  QuizTable() = default;
  // A clone copies the content; the save roots made for the original stay with it.
  QuizTable(const QuizTable& other) : quizzes(other.quizzes), quizData(other.quizData) {}
  QuizTable& operator=(const QuizTable& other) {
    quizzes = other.quizzes;
    quizData = other.quizData;
    return *this;
  }

  // The story quizzes in playing order, then at most one generated quiz "SavedQuiz".
  std::vector<QuizDataQuestionList> quizzes;
  // The question bank.
  QuizData quizData;

  // The first quiz with that id, or null.
  QuizDataQuestionList* GetQuiz(const std::string& id);
  QuizDataQuestionList* GetQuiz(int index);
  // The first quiz not yet completed, or null.
  QuizDataQuestionList* GetCurrentQuiz();
  void AddQuiz(const std::string& id, const std::vector<const QuizDataQuestion*>& questions);
  // Removes the first quiz with that id, if any.
  void RemoveQuiz(const std::string& id);
  QuizData& GetQuizQuestions() { return quizData; }
  // One new save root "SaveQuizRoot" over this table's quizzes (kept alive by the table).
  std::vector<StudioKit::SaveLoadData*> GetData() override;

 private:
  std::vector<std::shared_ptr<QuizSaveRoot>> m_roots;
};

}  // namespace Tessant::PellowMiniSafari
