// The quiz store on a scripted host and on the substitute host: the child's folder, the quiz database of
// the child's language, the opening states, the events it passes on and its save points.

#include <gtest/gtest.h>

#include "devtools/VTInterfaceTester.h"
#include "engine/io/Files.h"
#include "geoquiz/PlanetDatabase.h"
#include "tests/geoquiz/GeoQuizFixture.h"

namespace vta::Planet {
namespace {

using test::GeoQuizFixture;

// The base fixture supplies the scripted context, the event log and OpenQuiz(). Context fields and
// progress files have to be in place before OpenQuiz(), since the store takes them up while it
// opens. Tests with several cases therefore call TearDown() and SetUp() themselves, giving each
// case a new opening.
class PlanetStoreTest : public GeoQuizFixture {};

TEST_F(PlanetStoreTest, TheChildIdNamesTheProgressFolder) {
  const struct {
    int id;
    const char* folder;
  } cases[] = {{0, "2"}, {-7, "7"}, {12, "12"}, {1, "1"}};
  // An id of 0 becomes 2, a negative id loses its sign and a positive one stays. As a result -7
  // and 7 share one folder.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(std::to_string(PlanetStore::NormalizeChildID(c.id)), c.folder);
  }
  // The same rule is followed through a real opening: the store reports 7 and the progress file
  // lies under "7/". ContentSavePath already ends in a separator, as the folder is appended
  // directly.
  context.ChildID = -7;
  OpenQuiz();
  EXPECT_EQ(store->ChildID(), 7);
  EXPECT_TRUE(engine::Files::Exists(context.ContentSavePath + "7/db.json"));
}

TEST_F(PlanetStoreTest, TheQuizDatabaseFollowsLanguageAndCountry) {
  const struct {
    const char* language;
    const char* country;
    const char* expected;  // the language entry taken
  } cases[] = {
      {"EN", "US", "en-us"}, {"en", "usa", "en-us"}, {"en", "22415", "en-us"}, {"en", "GB", "en"},
      {"es", "MX", "es"},    {"HE", "IL", "he"},     {"xx", "US", "default"},
  };

  // A regional entry wins over the plain language: the three English rows for "en-us" differ in
  // how the country is written, while GB falls back to "en". An unknown language takes the default
  // even with a country that is known. Letter case does not matter, as "EN" and "HE" show.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + "/" + c.country);
    TearDown();
    SetUp();
    context.LanguageCode = c.language;
    context.CountryCode = c.country;
    OpenQuiz();
    // The default database stands until an entry with the expected code replaces it. Names in the
    // table must therefore match a LanguageCode exactly, since a name without an entry would
    // expect the default.
    PlanetQuizDBPtr expected = store->m_DefaultQuizDb;
    for (const auto& entry : store->m_LanguageDbs)
      if (entry.LanguageCode == c.expected) expected = entry.QuizDb;
    // Without this check two null pointers would compare as equal and the case would pass.
    ASSERT_TRUE(store->QuestionsDb());
    EXPECT_EQ(store->QuestionsDb(), expected);
  }
}

// Answers decide first: with at least one, the tour resumes, finished or not. Without answers, the
// finished flag separates a restarted tour from a new one. The last row is the kind of file
// ResetSave leaves behind, with the answers gone and the flag kept, and it is the one opening that
// raises two state events.
TEST_F(PlanetStoreTest, TheOpeningStatesFollowTheProgress) {
  const struct {
    const char* name;
    const char* file;  // null: no file yet
    PlanetUIState ui;
    PlanetGameState game;
    int stateEvents;
  } cases[] = {
      {"fresh", nullptr, PlanetUIState::Intro, PlanetGameState::NewGame, 1},
      {"one answer", R"({"m_AnsweredLocalQuestions":["x"]})", PlanetUIState::Intro, PlanetGameState::Resume, 1},
      {"finished with answers", R"({"m_AnsweredRemoteQuestions":["eu1"],"m_Finished":true})", PlanetUIState::Intro,
       PlanetGameState::Resume, 1},
      {"restarted, no answer yet", R"({"m_Finished":true})", PlanetUIState::Restart, PlanetGameState::None, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // The file must exist before OpenQuiz(), because opening would otherwise create the default
    // progress.
    if (c.file) {
      engine::Files::CreateDirectories(ChildFolder());
      engine::Files::WriteText(ProgressFile(), c.file);
    }
    OpenQuiz();
    EXPECT_EQ(store->CurrentUiState(), c.ui);
    EXPECT_EQ(store->CurrentGameState(), c.game);
    EXPECT_EQ(log.EventCount<PlanetChangeStateEvt>(), c.stateEvents);
  }
}

TEST_F(PlanetStoreTest, EventsCarryTheirActionsFields) {
  OpenQuiz();
  // The two dispatches differ in both fields, so a value that sticks from the first event or is
  // fixed in the code cannot pass.
  Dispatch<PlanetChangedContinentAct>(Continents::SA, true);
  Dispatch<PlanetChangedContinentAct>(Continents::EU, false);
  auto continents = log.Events<PlanetChangedContinent>();
  ASSERT_EQ(continents.size(), 2u);
  EXPECT_EQ(continents[0]->Continent, Continents::SA);
  EXPECT_TRUE(continents[0]->InGame);
  EXPECT_EQ(continents[1]->Continent, Continents::EU);
  EXPECT_FALSE(continents[1]->InGame);

  // The states are noted first because choosing an answer only announces it; moving the quiz on is
  // not part of this action.
  const PlanetUIState ui = store->CurrentUiState();
  const PlanetGameState game = store->CurrentGameState();
  Dispatch<PlanetChooseAnswer>(false, "eu1_2");
  auto answers = log.Events<PlanetChooseAnswerEvt>();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0]->IsCorrect);
  EXPECT_EQ(answers[0]->Id, "eu1_2");
  EXPECT_EQ(store->CurrentUiState(), ui);
  EXPECT_EQ(store->CurrentGameState(), game);

  Dispatch<PlanetMascotAct>(PlanetMascotState::Wave);
  EXPECT_EQ(store->CurrentMascotState(), PlanetMascotState::Wave);
  Dispatch<PlanetShowQuestionInfoAct>("About Rome");
  ASSERT_EQ(log.EventCount<PlanetShowQuestionInfoEvt>(), 1);
  EXPECT_EQ(log.Events<PlanetShowQuestionInfoEvt>()[0]->InfoText, "About Rome");
}

TEST_F(PlanetStoreTest, PausingWritesTheProgressAndResumingDoesNot) {
  OpenQuiz();
  // This changes memory only. The file keeps 0 from the opening until something saves.
  store->Database()->SetCurrentWp(3);
  // Resuming is tried before pausing: after a pause the file would already hold 3, and a write on
  // resume could no longer be noticed.
  store->OnApplicationPause(false);
  EXPECT_NE(engine::Files::ReadText(ProgressFile())->find("\"m_CurrentWp\":0"), std::string::npos);
  store->OnApplicationPause(true);
  EXPECT_NE(engine::Files::ReadText(ProgressFile())->find("\"m_CurrentWp\":3"), std::string::npos);
}

TEST_F(PlanetStoreTest, TheCountryTableGivesTheStartLocation) {
  // Lower case is used here, so the lookup must find the country whatever its case.
  context.CountryCode = "jp";
  OpenQuiz();
  const auto [lat, lon] = store->GetCountryGeoLocation();
  EXPECT_NEAR(lat, 35.7f, 1e-4);
  EXPECT_NEAR(lon, 139.7f, 1e-4);
  TearDown();
  SetUp();
  context.CountryCode = "zz";
  OpenQuiz();
  // An unknown country gives exactly zero for both values, so no tolerance is needed as it is for
  // the table's decimals.
  EXPECT_EQ(store->GetCountryGeoLocation(), std::make_pair(0.0f, 0.0f));
}

TEST_F(PlanetStoreTest, ProgressNamingStopsOutsideTheRouteGoesOnFromTheFirstStop) {
  engine::Files::CreateDirectories(ChildFolder());
  engine::Files::WriteText(ProgressFile(), R"({"m_StartWp":3,"m_CurrentWp":400})");
  OpenQuiz();
  EXPECT_EQ(store->Database()->StartWp(), 3);
  // Stop 400 lies beyond the route and becomes 0, the first stop, and not the start stop 3, which
  // is valid and stays.
  EXPECT_EQ(store->Database()->CurrentWp(), 0);
  // A stop index beyond the route would have no segment, and the rest of the quiz reads the
  // continent from it.
  EXPECT_NE(store->CurrentSegment(), nullptr);
}

// It derives from the plain engine fixture, so no scripted host is set up and the substitute
// installed in the test is the one the quiz meets.
class StandAlonePlanetTest : public test::EngineFixture {};

TEST_F(StandAlonePlanetTest, WithoutAHostTheSubstituteHostGivesThePlanetFolder) {
  // The host has to be installed before the scene loads, because the store asks it for the child
  // and the save folder while starting.
  VTInterfaceTester::InstallForPlanet();
  Planet::RegisterGeoQuizScenes(Eng().Scenes());
  Eng().SceneLoader().LoadScene(PlanetSceneName, engine::LoadSceneMode::Additive);
  // The additive load and the store's start need frames to run before the instance can be looked
  // up.
  TickFrames(3);
  ASSERT_TRUE(PlanetStore::InstanceExists());
  PlanetStore* store = PlanetStore::Instance();
  EXPECT_EQ(VTInterfaceTester::SaveFolder.Get(), "Planet");
  // The child id comes from the store, so the test holds whichever child the substitute host
  // names.
  const std::string folder = DataDir() + "/ContentManager/Planet/" + std::to_string(store->ChildID());
  EXPECT_TRUE(engine::Files::Exists(folder + "/db.json"));
  EXPECT_EQ(store->CurrentUiState(), PlanetUIState::Intro);
  EXPECT_EQ(store->CurrentGameState(), PlanetGameState::NewGame);
}

}  // namespace
}  // namespace vta::Planet
