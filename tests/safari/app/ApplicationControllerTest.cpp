// The safari's module shell: start-up from the host, the country mapping, the one save file with its
// records, the game mode and the story species, and the analytics it reports.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/AnalyticsService.h"
#include "safari/app/ApplicationController.h"
#include "safari/app/Countries.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::PellowMiniSafari;
namespace fs = std::filesystem;

// Runs a real ApplicationController inside a test engine and checks what it remembers, saves and
// reports. The fixture stands in for the host with callbacks that read its own fields, and
// registers a template and a "Start" scene, so loading that scene builds a controller from small
// made-up tables. Tests set those fields first, then start, change records through the controller
// and compare its state, the save file or the recorded events. Restart tests must stop the running
// controller before starting again, because a start leaves a live one in place. The last test
// needs no engine and checks the shipped content instead.
constexpr const char* kTemplate = "PellowMiniSafari/ApplicationController";

// Levels targeting Lion, Lion, Rhino; Lion and Rhino in the animal table; one story quiz.
SafariContent SmallContent() {
  // The tests below count on these sizes and positions: animal 0 is Lion and 1 is Rhino, and the
  // three levels get the ids level_0 to level_2. Reordering the lists changes what the save and
  // species tests check.
  SafariContent c;
  for (EAnimalType type : {EAnimalType::Lion, EAnimalType::Rhino}) {
    AnimalData a;
    a.name = ToString(type);
    a.type = type;
    a.unlockableContent = AnimalLockableContent("animal_" + a.name);
    a.unlockableContent.eduContents = {{"FACT_1", "FACT_1_AUDIO", false}, {"FACT_2", "", false}};
    c.animalTable.animalList.push_back(a);
  }
  int i = 0;
  for (EAnimalType type : {EAnimalType::Lion, EAnimalType::Lion, EAnimalType::Rhino}) {
    Level level;
    level.lockableContent = LockableContent("level_" + std::to_string(i++));
    level.targetType = type;
    c.levelTable.levels.push_back(level);
  }
  // With three levels this puts the end of the story at 3 x 3 = 9, the border the game mode test
  // checks.
  c.levelTable.levelRounds = 3;
  c.quizTable.quizzes.emplace_back("quiz_1", std::vector<std::string>{"Q1", "Q2"});
  // Gives the save file its name, so SaveFile() has to change together with it.
  c.generalSettings.saveGameName = "SafariSave";
  return c;
}

// Each test gets a fresh fixture, so recorded events and switches never carry over from one test
// to the next.
class SafariAppTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The host interface is a singleton shared by the whole process, so it is cleared before this
    // test's callbacks go in.
    auto& host = VTExternal::VTExternalInterface::Instance();
    host.Clear();
    host.GetAppContext = [this] {
      VTExternal::VTAppContextData context;
      context.LanguageCode = "en";
      // Read at every call, so a test can change the country between two calls without setting up
      // again.
      context.CountryCode = country;
      context.ChildID = 42;
      return context;
    };
    // An empty object means that the resource is missing. This is the answer for any name but
    // Countries, and for Countries too while no table is set.
    host.LoadResource = [this](const std::string& name) -> VTExternal::HostObject {
      if (name == "Countries" && countries) return std::make_shared<std::string>(*countries);
      return {};
    };
    host.TrackAnalyticsEvent = [this](const std::string& category, const std::string& action,
                                      const std::string& label, std::optional<int> value) {
      // A missing value is written as "-", which keeps it apart from a real 0. An event with
      // neither label nor value therefore ends in "||-".
      events.push_back(category + "|" + action + "|" + label + "|" + (value ? std::to_string(*value) : "-"));
    };
    // Runs once per instantiation and makes new table objects each time. Unlocks seen after a
    // restart can thus only come from the save file, not from tables left over from the earlier
    // run.
    Eng().Templates().Register(kTemplate, [this](engine::SceneObject& root) {
      auto* app = root.AddComponent<ApplicationController>();
      SafariContent c = SmallContent();
      app->levelTable = std::make_shared<LevelTable>(c.levelTable);
      app->animalTable = std::make_shared<AnimalTable>(c.animalTable);
      app->generalSettings = std::make_shared<GeneralSettings>(c.generalSettings);
      app->quizTable = std::make_shared<QuizTable>(c.quizTable);
      // Both switches are copied while the controller is being built, so changing the fixture's
      // fields later has no effect on one that already runs.
      app->debug = debug;
      app->enableSaveGame = enableSave;
    });
    Eng().Scenes().Register("Start", [](engine::Scene&) {
      engine::SceneObject::Create("Initializer")->AddComponent<ApplicationInitializer>()->applicationControllerTemplate =
          kTemplate;
    });
  }
  void TearDown() override {
    // The callbacks hold a pointer to this fixture and must be gone before it is destroyed.
    VTExternal::VTExternalInterface::Instance().Clear();
    EngineFixture::TearDown();
  }

  // Takes the full path through scene and initializer. The returned reference is valid only until
  // Stop().
  ApplicationController& Start() {
    Eng().SceneLoader().LoadScene("Start");
    TickFrames(2);
    ApplicationController* app = ApplicationController::Instance();
    EXPECT_NE(app, nullptr);
    return *app;
  }
  // The module closes: its object goes, and the next start makes a new one.
  void Stop() {
    // Does nothing when no controller is running. The frame after it keeps the destruction and the
    // next start in separate frames.
    if (ApplicationController* app = ApplicationController::Instance()) engine::Destroy(&app->Object());
    TickFrames(1);
  }
  // The path holds no child id, although GetSavingFolder() reports one.
  std::string SaveFile() const { return DataDir() + "/PellowMiniSafari/SafariSave.vta"; }

  std::string country;
  // Left empty for a missing table, which is a different case from a text that fails to parse.
  std::optional<std::string> countries;
  bool debug = false;
  bool enableSave = true;
  std::vector<std::string> events;
};

TEST_F(SafariAppTest, HostCountryIsNormalisedToTwoUpperCaseLettersOrNone) {
  // Two entries, so that a lookup which merely returned the first one would fail for Spain.
  countries = R"({"entries":[{"name":"Italy","code":"IT","id":"380"},{"name":"Spain","code":"ES","id":"724"}]})";
  const struct {
    std::string host;
    // Two letters are upper-cased and a number is looked up by id, so "380" gives IT. An unknown
    // id, three letters, an empty text and the mix "3a" all give an empty code.
    std::string expected;
  } cases[] = {{"it", "IT"}, {"Es", "ES"}, {"380", "IT"}, {"724", "ES"}, {"999", ""}, {"ITA", ""}, {"", ""}, {"3a", ""}};
  for (const auto& c : cases) {
    country = c.host;
    EXPECT_EQ(ApplicationInitializer::GetAppContextData().CountryCode, c.expected) << "host value " << c.host;
  }
  // Without the table, or with a table that is not JSON, a numeric id maps to none.
  country = "380";
  countries.reset();
  EXPECT_EQ(ApplicationInitializer::GetAppContextData().CountryCode, "");
  countries = "not json";
  EXPECT_EQ(ApplicationInitializer::GetAppContextData().CountryCode, "");

  // The table itself matches exactly: "it" is not folded to upper case, and "0380" is compared as
  // text, so it does not equal "380".
  Countries table = Countries::FromJson(R"({"entries":[{"name":"Italy","code":"IT","id":"380"}]})");
  EXPECT_NE(table.GetCountryByCode("IT"), nullptr);
  EXPECT_EQ(table.GetCountryByCode("it"), nullptr);
  EXPECT_EQ(table.GetCountryById("0380"), nullptr);
}

TEST_F(SafariAppTest, FirstRunStartsWithDefaultsAndASecondStartDoesNothing) {
  ApplicationController& app = Start();
  const PersistentData& data = app.GetPersistentData();
  EXPECT_FALSE(data.IsQuizToComplete());
  // -1 stands for no question in progress, since 0 would be a valid index.
  EXPECT_EQ(data.GetQuizQuestionIndex(), -1);
  EXPECT_TRUE(data.GetShowGameCinematic());
  EXPECT_TRUE(data.GetShowQRCode());
  EXPECT_EQ(data.GetCurrentLevel(), 0);
  // The host's numeric child id 42, turned into text.
  EXPECT_EQ(app.GetSavingFolder(), "42");
  EXPECT_EQ(app.GetRenderingMode(), RenderingMode::AR);
  EXPECT_EQ(app.GetCurrentAnimalType(), EAnimalType::None);
  EXPECT_EQ(events, (std::vector<std::string>{"PellowMiniSafari|AppStart||-"}));
  EXPECT_EQ(engine::Application::TargetFrameRate(), 30);

  // The first scene again, while the module runs: no second controller, no second report.
  Eng().SceneLoader().LoadScene("Start");
  TickFrames(2);
  EXPECT_EQ(ApplicationController::Instance(), &app);
  EXPECT_EQ(engine::FindObjectsOfType<ApplicationController>(true).size(), 1u);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(SafariAppTest, SaveFileKeepsEveryRecordAndLoadReplacesUnsavedProgress) {
  {
    // The block ends the life of these references before Stop() destroys the object they point
    // into.
    ApplicationController& app = Start();
    app.GetAnimalTable().animalList[1].unlockableContent.unlocked = true;
    app.GetAnimalTable().animalList[1].unlockableContent.eduContents[0].unlocked = true;
    app.GetLevelTable().levels[2].lockableContent.unlocked = true;
    app.GetQuizTable().AddQuiz(SaveLoadId::SavedQuiz, {});
    // Relies on AddQuiz appending at the end. The questions are in the reverse order of quiz_1, so
    // the check after the restart also proves that their order is kept.
    app.GetQuizTable().quizzes.back().questions = {"Q2", "Q1"};
    app.GetQuizTable().quizzes.front().lockableContent.unlocked = true;
    PersistentData& data = app.GetPersistentData();
    data.SetQuizQuestionIndex(2);
    data.SetCurrentLevel(7);
    data.SetTotalScans(3);
    data.SetShowQRCode(false);
    data.SetLevelConfiguration({"TileA", "TileB", "TileC"});
    data.SetSplineTravelled(0.25);
    app.Save();
    ASSERT_TRUE(fs::exists(SaveFile()));

    // Progress made after the write is replaced by the stored values at the next load.
    data.SetCurrentLevel(9);
    app.GetLevelTable().levels[0].lockableContent.unlocked = true;
    app.GetQuizTable().RemoveQuiz(SaveLoadId::SavedQuiz);
    app.Load();
    // The reference was taken before Load() and still shows the stored 7 instead of 9, so loading
    // fills the existing record in place. Callers may keep such references across a load.
    EXPECT_EQ(data.GetCurrentLevel(), 7);
    EXPECT_FALSE(app.GetLevelTable().levels[0].lockableContent.unlocked);
    EXPECT_NE(app.GetQuizTable().GetQuiz(SaveLoadId::SavedQuiz), nullptr);
  }
  Stop();

  ApplicationController& app = Start();
  EXPECT_TRUE(app.GetAnimalTable().animalList[1].unlockableContent.unlocked);
  EXPECT_TRUE(app.GetAnimalTable().animalList[1].unlockableContent.eduContents[0].unlocked);
  EXPECT_FALSE(app.GetAnimalTable().animalList[0].unlockableContent.unlocked);
  EXPECT_TRUE(app.GetLevelTable().levels[2].lockableContent.unlocked);
  QuizTable& quizzes = app.GetQuizTable();
  // The authored quiz plus the saved one. A third entry would mean that loading had added a
  // duplicate.
  ASSERT_EQ(quizzes.quizzes.size(), 2u);
  EXPECT_TRUE(quizzes.quizzes[0].lockableContent.unlocked);
  ASSERT_NE(quizzes.GetQuiz(SaveLoadId::SavedQuiz), nullptr);
  EXPECT_EQ(quizzes.GetQuiz(SaveLoadId::SavedQuiz)->questions, (std::vector<std::string>{"Q2", "Q1"}));
  EXPECT_EQ(quizzes.GetCurrentQuiz(), quizzes.GetQuiz(SaveLoadId::SavedQuiz));
  const PersistentData& data = app.GetPersistentData();
  EXPECT_EQ(data.GetQuizQuestionIndex(), 2);
  EXPECT_EQ(data.GetCurrentLevel(), 7);
  EXPECT_EQ(data.GetTotalScans(), 3);
  EXPECT_FALSE(data.GetShowQRCode());
  // Never set in this test, so it shows that an untouched record comes back with its default.
  EXPECT_TRUE(data.GetShowGameCinematic());
  EXPECT_EQ(data.GetLevelConfiguration(), (std::vector<std::string>{"TileA", "TileB", "TileC"}));
  EXPECT_DOUBLE_EQ(data.GetSplineTravelled(), 0.25);
  // The assets themselves were never changed.
  EXPECT_FALSE(app.levelTable->levels[2].lockableContent.unlocked);
}

TEST_F(SafariAppTest, DamagedSaveFileLoadsNothingAndIsKeptAside) {
  // The folder has to exist first, as a file stream does not create directories.
  fs::create_directories(DataDir() + "/PellowMiniSafari");
  { std::ofstream(SaveFile()) << "SLMB garbage"; }
  ApplicationController& app = Start();
  EXPECT_EQ(app.GetPersistentData().GetQuizQuestionIndex(), -1);
  // The start has cleared the normal path, so the file found after Save() below must be a newly
  // written one.
  EXPECT_FALSE(fs::exists(SaveFile()));
  app.Save();
  EXPECT_TRUE(fs::exists(SaveFile()));
}

TEST_F(SafariAppTest, DebugStartAndSaveSwitchTouchNoFile) {
  debug = true;
  // Instantiates the template directly, without scene or initializer. The start event is still
  // reported and the tables are still usable.
  engine::SceneObject* object = engine::Instantiate(kTemplate);
  ASSERT_NE(object, nullptr);
  TickFrames(1);
  ApplicationController* app = object->GetComponent<ApplicationController>();
  EXPECT_EQ(events, (std::vector<std::string>{"PellowMiniSafari|AppStart||-"}));
  EXPECT_EQ(app->GetLevelTable().GetNumLevels(), 3);
  app->Save();
  EXPECT_FALSE(fs::exists(DataDir() + "/PellowMiniSafari"));
  // Without this the debug controller would stay alive, and the next start would keep it instead
  // of building one with the new switches.
  Stop();

  debug = false;
  enableSave = false;
  ApplicationController& off = Start();
  off.GetPersistentData().SetCurrentLevel(4);
  off.Save();
  EXPECT_FALSE(fs::exists(SaveFile()));
}

TEST_F(SafariAppTest, GameModeAndStorySpeciesFollowTheLevelTable) {
  // Progress counts rounds over all levels: 3 levels x 3 rounds make 0 to 8 the story, and 9 is
  // the first endless value.
  ApplicationController& app = Start();
  const struct {
    int currentLevel;
    GameMode mode;
  } cases[] = {{0, GameMode::Story}, {8, GameMode::Story}, {9, GameMode::Endless}, {20, GameMode::Endless}};
  for (const auto& c : cases) {
    app.GetPersistentData().SetCurrentLevel(c.currentLevel);
    EXPECT_EQ(app.GetGameMode(), c.mode) << "progress " << c.currentLevel;
  }
  const std::vector<AnimalData*> animals = app.GetAnimals();
  ASSERT_EQ(animals.size(), 3u);
  // There is one entry per level, not per species. Both Lion levels point to the same record, so
  // an unlock made through one is seen through the other.
  EXPECT_EQ(animals[0], animals[1]);
  EXPECT_EQ(animals[0]->type, EAnimalType::Lion);
  EXPECT_EQ(animals[2]->type, EAnimalType::Rhino);
}

TEST_F(SafariAppTest, AnalyticsFormsCarryCategoryLabelAndValue) {
  AnalyticsService::TrackQRCodeRecognized(1);
  // Only a later scan carries its count: 1 becomes "First Scan" without a value, 4 becomes
  // "Further Scan" with the value 4.
  AnalyticsService::TrackQRCodeRecognized(4);
  AnalyticsService::TrackPlayButtonPressed(RenderingMode::AR);
  // The Normal mode is reported under the label "3D", not under its own name.
  AnalyticsService::TrackModeStart(RenderingMode::Normal);
  AnalyticsService::TrackPhotoTaken(PhotoResult::Bad);
  AnalyticsService::TrackPhotoTaken(PhotoResult::Good);
  AnalyticsService::TrackCorrectAnswer("Q_LION_1");
  AnalyticsService::TrackTotalRounds(6);
  EXPECT_EQ(events, (std::vector<std::string>{
                        "PellowMiniSafari|QRCodeRecognized|First Scan|-",
                        "PellowMiniSafari|QRCodeRecognized|Further Scan|4",
                        "PellowMiniSafari|PlayButtonPressed|AR|-",
                        "PellowMiniSafari|ModeStart|3D|-",
                        "PellowMiniSafari|PhotoTaken|Bad|-",
                        "PellowMiniSafari|PhotoTaken|Good|-",
                        "PellowMiniSafari|CorrectAnswer|Q_LION_1|-",
                        "PellowMiniSafari|TotalRounds||6",
                    }));
}

TEST(SafariContentTest, ShippedTablesHoldConsistentLevelsSpeciesAndQuizzes) {
  const SafariContent c = SafariContent::Authored();
  ASSERT_FALSE(c.levelTable.levels.empty());
  std::vector<std::string> ids;
  // A copy that can be changed, because the content itself is const here.
  AnimalTable animals = c.animalTable;
  for (const Level& level : c.levelTable.levels) {
    EXPECT_NE(animals.GetAnimalData(level.targetType), nullptr);
    ids.push_back(level.lockableContent.id);
  }
  // Levels and animals are checked as one set of ids, so a level may not share an id with an
  // animal either.
  for (const AnimalData& a : c.animalTable.animalList) ids.push_back(a.unlockableContent.id);
  std::vector<std::string> sorted = ids;
  // adjacent_find compares neighbours only, so equal ids have to be brought together first.
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "record ids must be unique";
  for (const QuizDataEntry& entry : c.quizTable.quizData.entries)
    for (const QuizDataQuestion& q : entry.questions) {
      int correct = 0;
      for (const QuizDataAnswer& a : q.answers) correct += a.correct ? 1 : 0;
      // Exactly one answer may be correct; a question with none or with two fails, and its id is
      // printed.
      EXPECT_EQ(correct, 1) << q.id;
    }
  EXPECT_EQ(c.generalSettings.GetSaveGameName(), "PellowMiniSafari");
  EXPECT_GT(c.levelTable.CreateLevel(1, EAnimalType::Lion).maxJeepSpeed, 0.0f);
}

}  // namespace
