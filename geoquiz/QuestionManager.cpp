/*
 * Deals out quiz questions from two pools: remote ones, held as ids per continent and looked up in
 * the quiz database, and local ones, built from its table of countries and held whole.
 * LoadQuestions must come first, since it sets both databases and fills the pools with what is not
 * yet answered. GetQuestion draws two remote questions for one local while both last, but takes
 * nothing out of the pools; RegisterAnsweredQuestion does that and records the id in the progress.
 * When no question can be found, ResetQuestions refills both pools and resets the progress's
 * questions.
 */
#include "geoquiz/QuestionManager.h"

#include <algorithm>
#include <random>

#include "engine/core/EngineState.h"
#include "engine/math/Random.h"
#include "framework/Toolkit/extensions/ListExtensions.h"
#include "geoquiz/PlanetDatabase.h"
#include "geoquiz/PlanetFlagLoader.h"

namespace vta::Planet {

namespace {

// The state of one app run.
struct State {
  PlanetQuizDBPtr quizDb;
  std::shared_ptr<PlanetDatabase> planetDb;
  std::map<Continents, std::vector<std::string>> availableRemote;
  std::vector<Question> availableLocal;
  // Whose turn it is; LoadQuestions leaves this and the counter as they were.
  bool nextIsRemote = true;
  int remoteCounter = 0;
};
State& S() { return engine::EngineState<State>(); }

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

const std::vector<std::string>& AnsweredRemote() {
  // A static empty list keeps the returned reference valid when there is no progress.
  static const std::vector<std::string> none;
  return S().planetDb ? S().planetDb->AnsweredRemoteQuestionsIds() : none;
}

const std::vector<std::string>& AnsweredLocal() {
  static const std::vector<std::string> none;
  return S().planetDb ? S().planetDb->AnsweredLocalQuestionsIds() : none;
}

bool PoolIsEmpty(const std::map<Continents, std::vector<std::string>>& pool) {
  // Continents keep their key when their list runs out, so the lists are checked, not the map's
  // size. A map without keys counts as empty too.
  return std::all_of(pool.begin(), pool.end(), [](const auto& entry) { return entry.second.empty(); });
}

const Region* FindRegion(Continents continent) {
  if (!S().quizDb) return nullptr;
  for (const Region& region : S().quizDb->Regions)
    if (region.ContinentType == continent) return &region;
  return nullptr;
}

}  // namespace

bool QuestionManager::NextIsRemote() { return S().nextIsRemote; }
int QuestionManager::RemoteCounter() { return S().remoteCounter; }
const std::map<Continents, std::vector<std::string>>& QuestionManager::AvailableRemoteQuestions() {
  return S().availableRemote;
}
const std::vector<Question>& QuestionManager::AvailableLocalQuestions() { return S().availableLocal; }

int QuestionManager::GetRandomNumberExcluding(const std::set<int>& exclude, int min, int max) {
  // Picking from a list of allowed numbers, rather than drawing again, ends even when few are
  // left. max itself is out: with 1 excluded, 0 to 3 gives 0 or 2.
  std::vector<int> allowed;
  for (int n = min; n < max; ++n)
    if (!exclude.count(n)) allowed.push_back(n);
  // With nothing allowed the result is min, excluded or not, so callers should leave a number
  // free.
  if (allowed.empty()) return min;
  std::uniform_int_distribution<size_t> pick(0, allowed.size() - 1);
  return allowed[pick(engine::Random::Generator())];
}

void QuestionManager::GenerateRemoteQuestions(std::map<Continents, std::vector<std::string>>& pool) {
  if (!S().quizDb) return;
  // Regions get their key first, so one without questions still has an empty list.
  for (const Region& region : S().quizDb->Regions) pool.emplace(region.ContinentType, std::vector<std::string>{});
  for (const Region& region : S().quizDb->Regions)
    for (const Question& question : region.Questions) pool[question.ContinentType].push_back(question.Id);
}

void QuestionManager::GenerateLocalQuestions(bool includeAll) {
  if (!S().quizDb) return;
  const PlanetQuizDB& db = *S().quizDb;
  const int countries = static_cast<int>(db.Answers.size());
  // A flag question needs a wrong country to offer beside the right one.
  if (countries < 2) return;
  for (const QuestionEntry& entry : db.Questions) {
    for (int i = 0; i < countries; ++i) {
      const AnswerEntry& country = db.Answers[static_cast<size_t>(i)];
      // The id is joined from table data alone, so an answer saved in an earlier run still
      // matches.
      const std::string id = db.CustomPrefixId + entry.Id + country.Id;
      if (!includeAll && Contains(AnsweredLocal(), id)) continue;
      Question question;
      question.Id = id;
      question.Image = country.Flag;
      question.ContinentType = country.GeoZone;
      if (entry.Id == "0") {
        question.Text = entry.Question;
        // Two other countries when there are, each offered once; with only two countries, one.
        question.Answers.push_back(Answer{id + "0", country.Country, true});
        std::set<int> offered{i};
        // The set starts with the right country and grows with each pick. With three countries and
        // i = 1, the first draw is from 0 and 2 and the second gets the one left.
        for (int wrong = 1; wrong <= 2 && static_cast<int>(offered.size()) < countries; ++wrong) {
          const int w = GetRandomNumberExcluding(offered, 0, countries);
          offered.insert(w);
          question.Answers.push_back(Answer{id + std::to_string(wrong), db.Answers[static_cast<size_t>(w)].Country, false});
        }
      }
      // The right answer was added first, so its place has to be mixed.
      ListExtensions::Shuffle(question.Answers);
      S().availableLocal.push_back(std::move(question));
    }
  }
}

void QuestionManager::LoadQuestions(PlanetQuizDBPtr quizDb, std::shared_ptr<PlanetDatabase> planetDb) {
  State& s = S();
  // The generators and the answered lists read both databases from the state, so these are set
  // before any pool is built.
  s.quizDb = std::move(quizDb);
  s.planetDb = std::move(planetDb);
  s.availableRemote.clear();
  s.availableLocal.clear();
  std::map<Continents, std::vector<std::string>> full;
  GenerateRemoteQuestions(full);
  GenerateLocalQuestions(false);
  for (const auto& [continent, ids] : full) {
    std::vector<std::string>& open = s.availableRemote[continent];
    for (const std::string& id : ids)
      if (!Contains(AnsweredRemote(), id)) open.push_back(id);
  }
  // Both pools must be dry; with only local questions left, the quiz carries on with those.
  if (PoolIsEmpty(s.availableRemote) && s.availableLocal.empty()) ResetQuestions();
}

void QuestionManager::ResetQuestions() {
  State& s = S();
  s.availableRemote.clear();
  s.availableLocal.clear();
  GenerateRemoteQuestions(s.availableRemote);
  // Passing true skips the answered list, which is still uncleared here: the progress is reset
  // only below.
  GenerateLocalQuestions(true);
  if (s.planetDb) {
    s.planetDb->ResetQuestions();
    s.planetDb->SaveToDisk();
  }
}

std::shared_ptr<QuestionInfo> QuestionManager::GetQuestionInfo(const std::string& infoId) {
  if (infoId.empty() || !S().quizDb) return nullptr;
  for (const QuestionInfo& info : S().quizDb->Infos)
    if (info.Id == infoId) return std::make_shared<QuestionInfo>(info);
  return nullptr;
}

std::optional<QuestionData> QuestionManager::GetQuestion(Continents continent) {
  std::optional<QuestionData> q = FindAvailableQuestion(continent);
  // The search found nothing, so start over and try once more. The result stays empty if even the
  // refilled pools offer nothing.
  if (!q) {
    ResetQuestions();
    q = FindAvailableQuestion(continent);
  }
  if (!q) return q;
  State& s = S();
  if (q->Remote) {
    ++s.remoteCounter;
    // Two remote questions hand the turn to a local one. From 0, the first makes 1, the second
    // makes 2 and clears it, a local one follows, and the round begins again.
    if (s.remoteCounter >= 2) {
      s.nextIsRemote = false;
      s.remoteCounter = 0;
      return q;
    }
  }
  s.nextIsRemote = true;
  return q;
}

std::optional<QuestionData> QuestionManager::FindAvailableQuestion(Continents continent) {
  std::optional<QuestionData> q;
  // The kind whose turn it is gets tried for the asked continent and then worldwide before the
  // other kind.
  if (S().nextIsRemote) {
    if ((q = GetRemoteQuestionContinent(continent))) return q;
    if ((q = GetRemoteQuestionGlobal())) return q;
    if ((q = GetLocalQuestionContinent(continent))) return q;
    return GetLocalQuestionGlobal();
  }
  if ((q = GetLocalQuestionContinent(continent))) return q;
  if ((q = GetLocalQuestionGlobal())) return q;
  if ((q = GetRemoteQuestionContinent(continent))) return q;
  return GetRemoteQuestionGlobal();
}

std::optional<QuestionData> QuestionManager::GetRemoteQuestionContinent(Continents continent) {
  auto it = S().availableRemote.find(continent);
  if (it == S().availableRemote.end() || it->second.empty()) return std::nullopt;
  const Region* region = FindRegion(continent);
  if (!region) return std::nullopt;
  const Question* chosen = nullptr;
  std::vector<const Question*> priority;
  // Unanswered priority questions of the region come before the random draw; while one is left,
  // the others wait.
  for (const Question& question : region->Questions)
    if (question.priorityQuestion && !Contains(AnsweredRemote(), question.Id)) priority.push_back(&question);
  if (!priority.empty()) {
    chosen = priority[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(priority.size())))];
  } else {
    const std::vector<std::string>& ids = it->second;
    const std::string& id = ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];
    for (const Question& question : region->Questions)
      if (question.Id == id) {
        chosen = &question;
        break;
      }
  }
  if (!chosen) return std::nullopt;
  PlanetFlagLoader::LoadRemoteImage(chosen->Image);
  return QuestionData{*chosen, GetQuestionInfo(chosen->InfoId), true};
}

std::optional<QuestionData> QuestionManager::GetRemoteQuestionGlobal() {
  if (PoolIsEmpty(S().availableRemote)) return std::nullopt;
  std::vector<Continents> stocked;
  // Each stocked continent is equally likely, whatever its count: one with 1 question is drawn as
  // often as one with 50. ALL is not among the candidates.
  for (Continents c : {Continents::EU, Continents::AS, Continents::NA, Continents::AF, Continents::OC, Continents::SA}) {
    auto it = S().availableRemote.find(c);
    if (it != S().availableRemote.end() && !it->second.empty()) stocked.push_back(c);
  }
  if (stocked.empty()) return std::nullopt;
  return GetRemoteQuestionContinent(stocked[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(stocked.size())))]);
}

std::optional<QuestionData> QuestionManager::GetLocalQuestionContinent(Continents continent) {
  std::vector<const Question*> matching;
  for (const Question& question : S().availableLocal)
    if (question.ContinentType == continent) matching.push_back(&question);
  if (matching.empty()) return std::nullopt;
  const Question* chosen = matching[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(matching.size())))];
  // A copy without info; the false later sends RegisterAnsweredQuestion to the local pool.
  return QuestionData{*chosen, nullptr, false};
}

std::optional<QuestionData> QuestionManager::GetLocalQuestionGlobal() {
  const std::vector<Question>& pool = S().availableLocal;
  if (pool.empty()) return std::nullopt;
  return QuestionData{pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))], nullptr, false};
}

void QuestionManager::RegisterAnsweredQuestion(const QuestionData& data) {
  State& s = S();
  const std::string& id = data.Question.Id;
  if (data.Remote) {
    auto it = s.availableRemote.find(data.Question.ContinentType);
    if (it != s.availableRemote.end()) {
      auto& ids = it->second;
      auto at = std::find(ids.begin(), ids.end(), id);
      if (at != ids.end()) ids.erase(at);
    }
    // Recorded even if the id was no longer in the pool, so that the next LoadQuestions leaves it
    // out.
    if (s.planetDb) s.planetDb->RegisterAnsweredRemoteQuestion(id);
  } else {
    auto at = std::find_if(s.availableLocal.begin(), s.availableLocal.end(),
                           [&](const Question& q) { return q.Id == id; });
    if (at != s.availableLocal.end()) s.availableLocal.erase(at);
    if (s.planetDb) s.planetDb->RegisterAnsweredLocalQuestion(id);
  }
}

}  // namespace vta::Planet
