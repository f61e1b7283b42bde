// The quiz model: which quiz is played, how a generated quiz is made and kept, how a finished quiz closes,
// and the progress dots under it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/ApplicationController.h"
#include "safari/quiz/DotCounter.h"
#include "safari/quiz/QuizManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::PellowMiniSafari;
namespace fs = std::filesystem;

// The same name is used to register the application template and to ask for it in the "Start"
// scene, so the two uses must agree.
constexpr const char* kTemplate = "Test/SafariController";

QuizDataQuestion Question(const std::string& id) {
  QuizDataQuestion q;
  q.id = id;
  q.text = id + "_TEXT";
  q.answers = {{"A", false}, {"B", true}};
  return q;
}

// Levels targeting Lion, Lion, Rhino; the bank holds one Lion question and two Rhino questions; story
// quizzes Q1 and Q2.
SafariContent QuizContent() {
  SafariContent c;
  int i = 0;
  for (EAnimalType type : {EAnimalType::Lion, EAnimalType::Lion, EAnimalType::Rhino}) {
    Level level;
    level.lockableContent = LockableContent("level_" + std::to_string(i++));
    // The counter runs across both Lion levels and the Rhino level, so the ids are level_0,
    // level_1 and level_2 although two levels share a species.
    level.targetType = type;
    c.levelTable.levels.push_back(level);
  }
  c.levelTable.levelRounds = 2;
  for (EAnimalType type : {EAnimalType::Lion, EAnimalType::Rhino}) {
    AnimalData a;
    a.type = type;
    a.name = ToString(type);
    a.cardBoardImage = "card_" + a.name;
    a.unlockableContent = AnimalLockableContent("animal_" + a.name);
    c.animalTable.animalList.push_back(a);
  }
  c.quizTable.quizData.entries = {{EAnimalType::Lion, {Question("L1")}},
                                  {EAnimalType::Rhino, {Question("R1"), Question("R2")}}};
  // Story quizzes name their questions by bank id. Q2 lists them as R2, L1, R1, which is not the
  // bank's order, so a quiz that came back in bank order would be noticed.
  c.quizTable.quizzes = {{"Q1", {"L1", "R1"}}, {"Q2", {"R2", "L1", "R1"}}};
  return c;
}

// Runs the quiz model inside a small application: SetUp registers the controller template and two
// scenes, Start brings up the ApplicationController, and Quiz then opens the scene holding the
// QuizManager. Start must come before Quiz in a test, because the quizzes and the progress belong
// to the running application. Restart replaces the controller, which leaves what was saved as the
// way for state to carry over.
class QuizModelTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A fixed seed makes the random picks of a generated quiz the same on each run.
    engine::Random::InitState(5);
    auto& host = VTExternal::VTExternalInterface::Instance();
    host.GetAppContext = [] {
      VTExternal::VTAppContextData context;
      context.LanguageCode = "en";
      context.ChildID = 9;
      return context;
    };
    Eng().Templates().Register(kTemplate, [](engine::SceneObject& root) {
      auto* app = root.AddComponent<ApplicationController>();
      // The content is built anew for each controller made from the template, so unlock flags set
      // on a running application do not reach the next one through the tables.
      SafariContent c = QuizContent();
      app->levelTable = std::make_shared<LevelTable>(c.levelTable);
      app->animalTable = std::make_shared<AnimalTable>(c.animalTable);
      app->quizTable = std::make_shared<QuizTable>(c.quizTable);
    });
    Eng().Scenes().Register("Start", [](engine::Scene&) {
      engine::SceneObject::Create("Init")->AddComponent<ApplicationInitializer>()->applicationControllerTemplate = kTemplate;
    });
    Eng().Scenes().Register("Quiz", [](engine::Scene&) { engine::SceneObject::Create("Quiz")->AddComponent<QuizManager>(); });
  }
  void TearDown() override {
    // The host interface is one shared instance, so the callback set in SetUp is cleared here and
    // does not stay for the next test.
    VTExternal::VTExternalInterface::Instance().Clear();
    EngineFixture::TearDown();
  }
  ApplicationController& Start() {
    Eng().SceneLoader().LoadScene("Start");
    // The controller comes into being while these frames run; the line below dereferences
    // Instance(), so it must exist by then.
    TickFrames(2);
    return *ApplicationController::Instance();
  }
  void Restart() {
    engine::Destroy(&ApplicationController::Instance()->Object());
    // Destruction takes effect with the frame, so the old controller is gone before Start makes a
    // new one. References obtained from an earlier Start or Quiz call must not be used after this.
    TickFrames(1);
    Start();
  }
  // Loads the scene afresh on each call and calls Init by hand, which picks the quiz. A second
  // call therefore shows which quiz would come next for the same application state.
  QuizManager& Quiz() {
    Eng().SceneLoader().LoadScene("Quiz");
    TickFrames(1);
    QuizManager& manager = *QuizManager::Instance();
    manager.Init();
    return manager;
  }
  static std::vector<std::string> Ids(const QuizManager& m) {
    std::vector<std::string> ids;
    for (const QuizDataQuestion& q : m.quiz) ids.push_back(q.id);
    return ids;
  }
};

TEST_F(QuizModelTest, TheFirstOpenStoryQuizIsPlayedAndCompletedInStoryMode) {
  ApplicationController& app = Start();
  // For a story quiz, unlocked means already played: with Q1 marked, the search moves on to Q2.
  app.GetQuizTable().GetQuiz(std::string("Q1"))->lockableContent.unlocked = true;
  app.GetPersistentData().SetQuizToComplete(true);
  QuizManager& quiz = Quiz();
  EXPECT_EQ(Ids(quiz), (std::vector<std::string>{"R2", "L1", "R1"}));
  EXPECT_EQ(quiz.index, 0);
  // The first question is R2, a Rhino question, so the picture is the Rhino's card from the animal
  // table.
  EXPECT_EQ(quiz.GetQuestionSprite(quiz.GetQuestion()), "card_Rhino");
  EXPECT_EQ(quiz.GetNextQuestion().id, "L1");
  // Moving to the next question also writes the index to the persistent data, which is what lets a
  // quiz be resumed.
  EXPECT_EQ(app.GetPersistentData().GetQuizQuestionIndex(), 1);
  quiz.GetNextQuestion();
  quiz.QuizComplete();
  EXPECT_TRUE(app.GetQuizTable().GetQuiz(std::string("Q2"))->lockableContent.unlocked);
  // An index of -1 stands for no quiz in progress.
  EXPECT_EQ(app.GetPersistentData().GetQuizQuestionIndex(), -1);
  EXPECT_TRUE(fs::exists(app.SaveFilePath()));
}

TEST_F(QuizModelTest, WithoutOpenStoryQuizzesAGeneratedQuizIsKeptUntilCompleted) {
  ApplicationController& app = Start();
  // The loop takes references, so the flags change in the application's own table. With no story
  // quiz left open, the manager has to generate one.
  for (QuizDataQuestionList& q : app.GetQuizTable().quizzes) q.lockableContent.unlocked = true;
  QuizManager& quiz = Quiz();
  // Lion, Lion, Rhino with one Lion question: two questions, Lion's and one of Rhino's.
  ASSERT_EQ(quiz.GetNumQuestions(), 2);
  EXPECT_EQ(quiz.quiz[0].id, "L1");
  // The generated quiz is put into the quiz table under its own reserved id, where the same lookup
  // finds it as for story quizzes.
  ASSERT_NE(app.GetQuizTable().GetQuiz(std::string(SaveLoadId::SavedQuiz)), nullptr);
  // Copied by value, since the manager that holds the questions does not outlive the restart
  // below.
  const std::vector<std::string> asked = Ids(quiz);

  // Left at its second question and written: a restart asks the same question.
  app.GetPersistentData().SetQuizQuestionIndex(1);
  app.Save();
  Restart();
  QuizManager& resumed = Quiz();
  EXPECT_EQ(Ids(resumed), asked);
  EXPECT_EQ(resumed.index, 1);
  EXPECT_EQ(resumed.GetQuestion().id, asked[1]);

  resumed.QuizComplete();
  // Asks Instance() again because the reference named app belongs to the controller that Restart
  // destroyed.
  EXPECT_EQ(ApplicationController::Instance()->GetQuizTable().GetQuiz(std::string(SaveLoadId::SavedQuiz)), nullptr);
}

TEST_F(QuizModelTest, InEndlessModeCompletingAQuizMarksNoStoryQuiz) {
  ApplicationController& app = Start();
  // Reaching the maximum story level is what switches the game mode to Endless; the next line
  // makes sure of it before the quiz is opened.
  app.GetPersistentData().SetCurrentLevel(app.GetLevelTable().GetMaxStoryLevel());
  ASSERT_EQ(app.GetGameMode(), GameMode::Endless);
  QuizManager& quiz = Quiz();
  EXPECT_EQ(Ids(quiz), (std::vector<std::string>{"L1", "R1"}));
  quiz.QuizComplete();
  EXPECT_FALSE(app.GetQuizTable().GetQuiz(std::string("Q1"))->lockableContent.unlocked);
  EXPECT_EQ(Ids(Quiz()), (std::vector<std::string>{"L1", "R1"})) << "the same story quiz comes again";
}

TEST_F(QuizModelTest, BankLookupsFindQuestionsAndTheirSpecies) {
  ApplicationController& app = Start();
  QuizPooler pooler;
  pooler.Init(app.GetQuizTable().quizData);
  EXPECT_EQ(pooler.GetTypeOfQuestion("R2"), EAnimalType::Rhino);
  EXPECT_EQ(pooler.GetTypeOfQuestion("nope"), EAnimalType::None);
  EXPECT_EQ(pooler.GetQuestionByID("nope"), nullptr);
  // The index counts from 0 within one species: 1 gives R2, the second Rhino question, and 2 is
  // past the end and gives null.
  EXPECT_EQ(pooler.GetQuestion(EAnimalType::Rhino, 1)->id, "R2");
  EXPECT_EQ(pooler.GetQuestion(EAnimalType::Rhino, 2), nullptr);
  EXPECT_EQ(pooler.GetQuestion(EAnimalType::Giraffe), nullptr);
  // Removing the only question of a species removes its entry; otherwise only that question.
  pooler.RemoveQuestion(Question("R1"));
  EXPECT_EQ(pooler.GetQuestionByID("R1"), nullptr);
  EXPECT_NE(pooler.GetQuestionByID("R2"), nullptr);
  // The argument is a newly built question, not the bank's own object, so removal has to match by
  // content. L1 was the single Lion question, so the species then yields nothing.
  pooler.RemoveQuestion(Question("L1"));
  EXPECT_EQ(pooler.GetQuestionOfType(EAnimalType::Lion), nullptr);
}

// ---- progress dots ----

class DotCounterTest : public vta::test::EngineFixture {
 protected:
  DotCounter& Dots() {
    engine::SceneObject* o = engine::SceneObject::Create("Dots");
    auto* dots = o->AddComponent<DotCounter>();
    // The row is a child object of the counter, and the dots are placed under it.
    dots->row = &engine::SceneObject::Create("Row", &o->GetTransform())->GetTransform();
    dots->currentDotTemplate = "Current";
    dots->nextDotTemplate = "Next";
    dots->doneDotTemplate = "Done";
    return *dots;
  }
  static std::string Row(const DotCounter& d) {
    std::string s;
    // The three template names start with different letters, so the row reads as a short string
    // such as DDCNN: two done, the current one, two to come.
    for (const std::string& kind : d.Dots()) s += kind.substr(0, 1);
    return s;
  }
};

// Start 0 with two steps and start 2 with none both show DDCNN. From start 2 of 5, the row is full
// after three steps, and further steps change nothing in it. A count of 0 gives an empty row that
// does not report completion, even when stepped.
TEST_F(DotCounterTest, TheRowShowsDoneCurrentAndNextAndStepsAlong) {
  const struct {
    int count, start, steps;
    std::string row;
    bool completed;
  } cases[] = {
      {5, 0, 0, "CNNNN", false}, {5, 0, 2, "DDCNN", false}, {5, 2, 0, "DDCNN", false},
      {5, 2, 5, "DDDDD", true},  {5, 2, 7, "DDDDD", true},  {0, 0, 2, "", false},
  };
  for (const auto& c : cases) {
    DotCounter& dots = Dots();
    int completions = 0;
    dots.onCountComplete.Connect([&] { ++completions; });
    dots.Init(c.count, c.start);
    for (int i = 0; i < c.steps; ++i) dots.Next();
    EXPECT_EQ(Row(dots), c.row) << c.count << "/" << c.start << "/" << c.steps;
    // Stepping past the end must not report completion again: 7 steps on 5 dots still give one
    // call.
    EXPECT_EQ(completions, c.completed ? 1 : 0);
    // Value counts the steps taken since Init, capped at the count, and leaves the start out: {5,
    // 2, 0} shows DDCNN with a value of 0, and {5, 2, 7} gives 5.
    EXPECT_EQ(dots.Value(), std::min(c.steps, c.count));
    TickFrames(1);
    EXPECT_EQ(static_cast<int>(dots.Dots().size()), c.count) << "removed dots are gone at the end of the frame";
  }
}

}  // namespace
