#pragma once
// Draws the question of each stop from two pools of unanswered questions: authored questions (their
// pictures are downloaded) by continent, and generated flag questions built from the database's templates
// and countries. Draws alternate two authored, one generated; a draw falls back from the stop's continent
// to any continent and then to the other kind, and when everything has been answered both pools are
// refilled and the answered lists emptied.
//
// The state is one per app run (one per engine here): the alternation goes on across visits. Draws use the
// engine's random generator, which the quiz store seeds; the wrong answers of flag questions come from a
// generator of its own.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "geoquiz/PlanetQuizDB.h"

namespace vta::Planet {

class PlanetDatabase;

class QuestionManager {
 public:
  // Keeps both and builds the pools from the progress; refills them when nothing is left.
  static void LoadQuestions(PlanetQuizDBPtr quizDb, std::shared_ptr<PlanetDatabase> planetDb);
  // The question for a stop of `continent`; none only when the database holds no question at all.
  static std::optional<QuestionData> GetQuestion(Continents continent);
  // Takes the question out of its pool and records it in the progress (written at its next save).
  static void RegisterAnsweredQuestion(const QuestionData& data);
  // Refills both pools, empties the answered lists and writes the progress.
  static void ResetQuestions();
  static std::shared_ptr<QuestionInfo> GetQuestionInfo(const std::string& infoId);
  // A uniform integer in [min, max) not in `exclude`; min when there is none.
  static int GetRandomNumberExcluding(const std::set<int>& exclude, int min, int max);

  // Read access for the panels and tests.
  static bool NextIsRemote();
  static int RemoteCounter();
  static const std::map<Continents, std::vector<std::string>>& AvailableRemoteQuestions();
  static const std::vector<Question>& AvailableLocalQuestions();

 private:
  static void GenerateRemoteQuestions(std::map<Continents, std::vector<std::string>>& pool);
  static void GenerateLocalQuestions(bool includeAll);
  static std::optional<QuestionData> FindAvailableQuestion(Continents continent);
  static std::optional<QuestionData> GetRemoteQuestionContinent(Continents continent);
  static std::optional<QuestionData> GetRemoteQuestionGlobal();
  static std::optional<QuestionData> GetLocalQuestionContinent(Continents continent);
  static std::optional<QuestionData> GetLocalQuestionGlobal();
};

}  // namespace vta::Planet
