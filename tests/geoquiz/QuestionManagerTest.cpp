// Drawing the questions of the stops: the alternation of authored and flag questions under a fixed seed,
// priority questions, the fallbacks between continents and kinds, the refill and the flag answers.

#include <gtest/gtest.h>

#include <set>

#include "engine/math/Random.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/io/Files.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "geoquiz/PlanetDatabase.h"
#include "geoquiz/PlanetFlagLoader.h"
#include "geoquiz/QuestionManager.h"
#include "tests/support/EngineFixture.h"

namespace vta::Planet {
namespace {

// The first answer is the right one and the second is wrong. Both ids extend the question's id, so
// they stay unique as long as the question ids are.
Question Authored(const std::string& id, Continents continent, bool priority = false) {
  Question q;
  q.Id = id;
  q.ContinentType = continent;
  q.priorityQuestion = priority;
  q.Text = "Question " + id;
  q.Answers = {{id + "a", "right", true}, {id + "b", "wrong", false}};
  return q;
}

// The database starts with the flag question's wording but no regions and no countries. A test
// adds what it needs and then calls Load(), which hands the content to QuestionManager; anything
// added later would need another Load(). QuestionManager is used through static calls, so its
// pools and alternation do not belong to this fixture.
class QuestionManagerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    // The base set-up must run first, because the progress path below depends on DataDir().
    EngineFixture::SetUp();
    progress = std::make_shared<PlanetDatabase>(DataDir() + "/progress");
    progress->LoadOrCreateProgress();
    db = std::make_shared<PlanetQuizDB>();
    db->Questions = {{"0", "Whose flag is this?"}};
  }
  void AddRegion(Continents continent, int count, const std::string& prefix, int priorityIndex = -1) {
    Region region;
    region.ContinentType = continent;
    // Index i gives both the id and the priority mark: prefix "sa" with priorityIndex 3 makes
    // "sa3" the priority question. The default -1 matches no index, so none is marked.
    for (int i = 0; i < count; ++i) region.Questions.push_back(Authored(prefix + std::to_string(i), continent, i == priorityIndex));
    db->Regions.push_back(region);
  }
  void AddCountries(Continents continent, int count, const std::string& prefix) {
    for (int i = 0; i < count; ++i) {
      const std::string id = prefix + std::to_string(i);
      // A country is an entry of db->Answers. Each can become the subject of a flag question and
      // also a wrong answer in the question of another country.
      db->Answers.push_back({id, "Country " + id, "", "flag_" + id + ".png", continent});
    }
  }
  void Load(uint32_t seed = 42) {
    // Seeding comes before loading, so random choices made while loading repeat just like those of
    // the later draws.
    engine::Random::InitState(seed);
    QuestionManager::LoadQuestions(db, progress);
  }
  // The kinds of the next n draws: 'A' authored, 'G' generated.
  std::string Kinds(int n, Continents continent = Continents::EU, std::vector<std::string>* ids = nullptr) {
    std::string kinds;
    for (int i = 0; i < n; ++i) {
      std::optional<QuestionData> q = QuestionManager::GetQuestion(continent);
      // A failed draw ends the string early with '-', so the comparison shows at which draw the
      // questions ran out.
      if (!q) return kinds + "-";
      // The draws are not registered as answered, so this helper leaves the progress untouched.
      kinds += q->Remote ? 'A' : 'G';
      if (ids) ids->push_back(q->Question.Id);
    }
    return kinds;
  }

  std::shared_ptr<PlanetDatabase> progress;
  PlanetQuizDBPtr db;
};

// The rhythm is two authored questions and then one flag question. Six draws are exactly two
// rounds, so the second series starts at the same point of the rhythm; with five draws it would be
// shifted, since loading does not reset it.
TEST_F(QuestionManagerTest, TwoAuthoredThenOneFlagQuestionUnderAFixedSeed) {
  AddRegion(Continents::EU, 10, "eu");
  AddCountries(Continents::EU, 10, "c");
  Load();
  std::vector<std::string> first, second;
  EXPECT_EQ(Kinds(6, Continents::EU, &first), "AAGAAG");
  // The same seed draws the same questions again; the alternation carries on across loads.
  Load();
  EXPECT_EQ(Kinds(6, Continents::EU, &second), "AAGAAG");
  EXPECT_EQ(first, second);
}

TEST_F(QuestionManagerTest, WithoutAuthoredQuestionsEveryDrawIsAFlagQuestion) {
  AddCountries(Continents::AF, 4, "c");
  Load();
  // Five draws from four countries still all succeed, because none of them was registered as
  // answered.
  EXPECT_EQ(Kinds(5, Continents::AF), "GGGGG");
  // Draws that fall back to flag questions do not advance the rhythm: it still waits for its first
  // authored question, so one that becomes available is not held back.
  EXPECT_TRUE(QuestionManager::NextIsRemote());
  EXPECT_EQ(QuestionManager::RemoteCounter(), 0);
}

TEST_F(QuestionManagerTest, APriorityQuestionComesBeforeTheOthersOfItsContinent) {
  // Index 3 is neither first nor last among the five, so "sa3" coming first cannot be due to its
  // place in the list.
  AddRegion(Continents::SA, 5, "sa", 3);
  AddCountries(Continents::SA, 3, "c");
  Load();
  std::optional<QuestionData> q = QuestionManager::GetQuestion(Continents::SA);
  ASSERT_TRUE(q);
  EXPECT_EQ(q->Question.Id, "sa3");
  // Registering the answer takes the question out of the pool. The second draw is still an
  // authored one by the rhythm, and must now come from the four others.
  QuestionManager::RegisterAnsweredQuestion(*q);
  q = QuestionManager::GetQuestion(Continents::SA);
  ASSERT_TRUE(q && q->Remote);
  EXPECT_NE(q->Question.Id, "sa3");
}

// The kind is kept first and the continent given up for it. Europe also has countries here, so the
// third draw could have stayed there; it returns to Asia because Asia has a question of the wanted
// kind.
TEST_F(QuestionManagerTest, AnotherContinentOfTheWantedKindComesBeforeTheOtherKind) {
  AddRegion(Continents::EU, 3, "eu");
  AddCountries(Continents::EU, 3, "e");
  AddCountries(Continents::AS, 3, "a");
  Load();
  // Asia has no authored question: the authored ones come from Europe; the flag question is Asian.
  std::optional<QuestionData> q1 = QuestionManager::GetQuestion(Continents::AS);
  std::optional<QuestionData> q2 = QuestionManager::GetQuestion(Continents::AS);
  std::optional<QuestionData> q3 = QuestionManager::GetQuestion(Continents::AS);
  ASSERT_TRUE(q1 && q2 && q3);
  EXPECT_TRUE(q1->Remote && q2->Remote);
  EXPECT_EQ(q1->Question.ContinentType, Continents::EU);
  EXPECT_FALSE(q3->Remote);
  EXPECT_EQ(q3->Question.ContinentType, Continents::AS);
}

TEST_F(QuestionManagerTest, WhenEverythingIsAnsweredTheDrawRefillsAndWritesTheProgress) {
  AddRegion(Continents::OC, 1, "oc");
  AddCountries(Continents::OC, 3, "c");
  Load();
  // One authored and three flag questions make four draws. Once the authored one is answered,
  // draws that want its kind fall back to flags, so the pools are empty exactly after the loop.
  for (int i = 0; i < 4; ++i) {
    std::optional<QuestionData> q = QuestionManager::GetQuestion(Continents::OC);
    ASSERT_TRUE(q);
    QuestionManager::RegisterAnsweredQuestion(*q);
  }
  // An id counts once, so a total of 4 also shows that no question was drawn twice.
  EXPECT_EQ(progress->TotalAnsweredQuestions(), 4);
  // The four answers are written first; otherwise the file would already hold the defaults and
  // could not show that the next draw saves.
  progress->SaveToDisk();
  // The refill happens inside the draw: it clears the answered lists, writes the file and still
  // returns a question to this call.
  EXPECT_TRUE(QuestionManager::GetQuestion(Continents::OC));
  EXPECT_EQ(progress->TotalAnsweredQuestions(), 0);
  EXPECT_EQ(engine::Files::ReadText(progress->StoragePath()).value_or(""),
            R"({"m_StartWp":0,"m_CurrentWp":0,"m_AnsweredRemoteQuestions":[],"m_AnsweredLocalQuestions":[],"m_Finished":false})");
}

TEST_F(QuestionManagerTest, AnsweredQuestionsStayOutOfThePoolsOfTheNextVisit) {
  AddRegion(Continents::EU, 2, "eu");
  AddCountries(Continents::EU, 3, "c");
  // The answers are registered before Load(), because that is when the pools are filtered by the
  // progress.
  progress->RegisterAnsweredRemoteQuestion("eu0");
  progress->RegisterAnsweredLocalQuestion("9999999990c1");
  Load();
  // Authored questions are kept as ids per continent, while flag questions are kept as whole
  // questions in one list.
  EXPECT_EQ(QuestionManager::AvailableRemoteQuestions().at(Continents::EU), std::vector<std::string>{"eu1"});
  // A set is used because the order of the flag questions is no part of the rule.
  std::set<std::string> local;
  for (const Question& q : QuestionManager::AvailableLocalQuestions()) local.insert(q.Id);
  EXPECT_EQ(local, (std::set<std::string>{"9999999990c0", "9999999990c2"}));
}

TEST_F(QuestionManagerTest, AFlagQuestionOffersItsCountryAndTwoOtherCountries) {
  AddCountries(Continents::AF, 5, "c");
  Load(7);
  ASSERT_EQ(QuestionManager::AvailableLocalQuestions().size(), 5u);
  for (const Question& q : QuestionManager::AvailableLocalQuestions()) {
    SCOPED_TRACE(q.Id);
    // The first ten characters of a flag question's id come before the country's id:
    // "9999999990c1" yields "c1".
    const std::string country = "Country " + q.Id.substr(10);
    EXPECT_EQ(q.Image, "flag_" + q.Id.substr(10) + ".png");
    EXPECT_EQ(q.Text, "Whose flag is this?");
    ASSERT_EQ(q.Answers.size(), 3u);
    std::set<std::string> names;
    for (const Answer& a : q.Answers) {
      names.insert(a.Text);
      // The checks go by the last character of the id and not by position, so the order of the
      // answers stays free. Suffix '0' marks the right one, and it must be the country whose flag
      // is shown.
      const char suffix = a.Id.back();
      EXPECT_EQ(a.Id, q.Id + suffix);
      EXPECT_EQ(a.IsValid, suffix == '0');
      EXPECT_EQ(a.Text == country, a.IsValid);
    }
    // Three different names mean that the two wrong countries are neither equal to each other nor
    // to the right one.
    EXPECT_EQ(names.size(), 3u);
  }
}

// With two countries each question has just the other one as a wrong answer. With a single country
// there would be nothing to choose between, so no question is made and the inner loop does not
// run.
TEST_F(QuestionManagerTest, WithFewCountriesEachCountryIsOfferedOnce) {
  struct Case {
    int countries;
    size_t questions, answers;
  };
  for (const Case& c : {Case{2, 2, 2}, Case{1, 0, 0}}) {
    SCOPED_TRACE(c.countries);
    TearDown();
    SetUp();
    AddCountries(Continents::AF, c.countries, "c");
    Load(7);
    ASSERT_EQ(QuestionManager::AvailableLocalQuestions().size(), c.questions);
    for (const Question& q : QuestionManager::AvailableLocalQuestions()) {
      ASSERT_EQ(q.Answers.size(), c.answers);
      std::set<std::string> names;
      int right = 0;
      for (const Answer& a : q.Answers) {
        names.insert(a.Text);
        // The flag adds 0 or 1, so the sum is the number of right answers.
        right += a.IsValid;
      }
      EXPECT_EQ(names.size(), c.answers) << "no country twice";
      EXPECT_EQ(right, 1);
    }
  }
}

TEST_F(QuestionManagerTest, AnAuthoredPictureIsDownloadedOnceAndCached) {
  AddRegion(Continents::NA, 1, "na");
  db->Regions[0].Questions[0].Image = "https://pictures.test/na0.png";
  db->Regions[0].Questions[0].InfoId = "i1";
  db->Infos = {{"i1", "About it"}};
  std::vector<VTExternal::ResourceCallback> requests;
  VTExternal::VTExternalInterface::Instance().DownloadResource =
      [&](const std::string& url, VTExternal::ResourceType type, VTExternal::ResourceCallback onLoaded,
          VTExternal::FailureCallback, VTExternal::ProgressCallback) {
        EXPECT_EQ(url, "https://pictures.test/na0.png");
        EXPECT_EQ(type, VTExternal::ResourceType::TEXTURE);
        requests.push_back(onLoaded);
      };
  Load();
  std::optional<QuestionData> q = QuestionManager::GetQuestion(Continents::NA);
  // The info text is found through InfoId "i1" and comes with the drawn question.
  ASSERT_TRUE(q && q->Info);
  EXPECT_EQ(q->Info->Info, "About it");
  ASSERT_EQ(requests.size(), 1u);
  // Until the callback has run, asking for the picture gives nothing and does not wait.
  EXPECT_FALSE(PlanetFlagLoader::GetImageSprite("https://pictures.test/na0.png"));
  // The host delivers a texture of 8 by 4, and the cached sprite must span its full width.
  requests[0](1, VTExternal::HostObject(std::make_shared<engine::Texture2D>(8, 4)));
  auto sprite = PlanetFlagLoader::GetImageSprite("https://pictures.test/na0.png");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->GetRect().width, 8);
  // The picture is cached by its address, so asking for it again leads to no second request.
  PlanetFlagLoader::LoadRemoteImage("https://pictures.test/na0.png");
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(QuestionManagerTest, AnEmptyDatabaseHasNoQuestion) {
  // The wording of the flag question alone makes no question. With nothing to refill from, the
  // draw ends with an empty optional.
  Load();
  EXPECT_FALSE(QuestionManager::GetQuestion(Continents::EU));
}

}  // namespace
}  // namespace vta::Planet
