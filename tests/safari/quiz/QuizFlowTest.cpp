// The quiz as the child plays it through the module's flow: a pending quiz resumes at start, answers are
// tried until the correct one, and the last correct answer closes the quiz.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/ApplicationController.h"
#include "safari/facts/Facts.h"
#include "safari/quiz/DotCounter.h"
#include "safari/quiz/QuizFlow.h"
#include "safari/quiz/QuizManager.h"
#include "safari/scenes/SafariScenes.h"
#include "tests/safari/support/SafariTestHost.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::PellowMiniSafari;
namespace fs = std::filesystem;

// Plays a quiz that an earlier run left unfinished, from the resumed intro through the answers to
// the congratulations. StartWithPendingQuiz launches the module twice: the first launch writes the
// question index to the save file, the second reads it back and goes to the quiz. SetUp therefore
// only registers the scenes and loads none. The tests find the correct answer on the board, tap
// answers by index, and compare buttons, analytics and saved progress. Each tap needs the Quiz
// state and unrolled answers, so the tests wait for both.
class QuizFlowTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Random::InitState(4);
    vta::test::InstallSafariTestHost();
    VTExternal::VTExternalInterface::Instance().TrackAnalyticsEvent =
        [this](const std::string&, const std::string& action, const std::string& label, std::optional<int>) {
          events.push_back(action + "|" + label);
        };
    RegisterSafariScenes(Eng().Scenes(), Eng().Templates());
  }
  void TearDown() override {
    VTExternal::VTExternalInterface::Instance().Clear();
    EngineFixture::TearDown();
  }
  std::string FlowState() { return vta::test::SafariFlowState(); }
  bool ReachState(const std::string& state, float seconds) {
    return vta::test::ReachSafariState(state, seconds, kFrame, [this] { TickFrames(1); });
  }
  // The module starts with a quiz pending at `index`; the child confirms the intro.
  QuizUI& StartWithPendingQuiz(int index) {
    // A quiz left pending in the save file by an earlier run.
    Eng().SceneLoader().LoadScene(SafariNames::EntryScene);
    TickFrames(1);
    ApplicationController::Instance()->GetPersistentData().SetQuizQuestionIndex(index);
    ApplicationController::Instance()->Save();
    // Destroying the controller ends the first run. The one created by the next load has only the
    // save file to learn the pending question from, which is what a resumed quiz depends on.
    engine::Destroy(&ApplicationController::Instance()->Object());
    TickFrames(1);
    Eng().SceneLoader().LoadScene(SafariNames::EntryScene);
    TickFrames(1);
    // The popup appears without a visit to the menu by the test, since the pending index alone
    // sends the flow there. On failure the state actually reached is printed.
    EXPECT_TRUE(ReachState("QuizIntroPopup", 2)) << FlowState();
    QuizUI& ui = *dynamic_cast<QuizUI*>(Tessant::StudioKit::ViewHost::Active()->CurrentView());
    ui.GetIntroPopup()->confirmButton->onClick.Invoke();
    EXPECT_TRUE(ReachState("Quiz", 3));
    TickSeconds(1.0f);  // the answers unroll
    return ui;
  }
  // The flags come in the order of the answer list, so they share their indices with CorrectIndex
  // and Tap.
  static std::vector<bool> Interactable(const QuizBoard& board) {
    std::vector<bool> on;
    for (const auto& a : board.GetAnswerViewList()) on.push_back(a->Button()->Interactable());
    return on;
  }
  static int CorrectIndex(const QuizBoard& board) {
    const auto& list = board.GetAnswerViewList();
    // Compares view pointers rather than texts, so the result does not depend on what the answers
    // say. It returns -1 when the correct view is not in the list.
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].Get() == board.GetCorrectAnswerView()) return static_cast<int>(i);
    return -1;
  }
  void Tap(QuizBoard& board, int i) {
    // The index must be within the answer list: a -1 from CorrectIndex would turn into a huge
    // size_t here.
    board.GetAnswerViewList()[static_cast<size_t>(i)]->Button()->onClick.Invoke();
    // Leaves time for the answer to take effect before the test reads the buttons or the events.
    TickSeconds(0.7f);
  }

  std::vector<std::string> events;
};

TEST_F(QuizFlowTest, WrongAnswersStayTriedUntilTheCorrectOneMovesOn) {
  QuizUI& ui = StartWithPendingQuiz(0);
  QuizBoard& board = *ui.GetQuizBoard();
  QuizManager& manager = *QuizManager::Instance();
  // Kept as a copy, because the manager has moved on to another question by the time it is
  // compared.
  const std::string first = manager.GetQuestion().id;
  ASSERT_EQ(board.GetAnswerViewList().size(), 3u);
  const int correct = CorrectIndex(board);
  std::vector<int> wrong;
  // Collects the other two indices in list order: with the correct answer at 1, they are 0 and 2.
  for (int i = 0; i < 3; ++i)
    if (i != correct) wrong.push_back(i);
  events.clear();
  Tap(board, wrong[0]);
  std::vector<bool> on = Interactable(board);
  // Each wrong answer switches off its own button, so three open answers become two and then one,
  // and the correct one stays open throughout.
  EXPECT_EQ(std::count(on.begin(), on.end(), true), 2);
  EXPECT_FALSE(on[static_cast<size_t>(wrong[0])]);
  Tap(board, wrong[1]);
  on = Interactable(board);
  EXPECT_EQ(std::count(on.begin(), on.end(), true), 1);
  EXPECT_TRUE(on[static_cast<size_t>(correct)]);
  Tap(board, correct);
  EXPECT_EQ(events, (std::vector<std::string>{"WrongAnswer|" + first, "WrongAnswer|" + first, "CorrectAnswer|" + first}));
  EXPECT_TRUE(ReachState("Quiz", 3));
  // The flow is in the Quiz state before and after the answer, so the state name alone would not
  // prove progress; the changed question does.
  EXPECT_NE(manager.GetQuestion().id, first);
  EXPECT_EQ(ApplicationController::Instance()->GetPersistentData().GetQuizQuestionIndex(), 1);
  EXPECT_EQ(ui.GetDotCounter()->Value(), 1);
}

TEST_F(QuizFlowTest, AResumedQuizAsksItsNextQuestionAndTheLastAnswerClosesIt) {
  QuizUI& ui = StartWithPendingQuiz(2);
  QuizManager& manager = *QuizManager::Instance();
  ApplicationController& app = *ApplicationController::Instance();
  const QuizDataQuestionList& story = *app.GetQuizTable().GetCurrentQuiz();
  EXPECT_EQ(manager.index, 2);
  EXPECT_EQ(manager.GetQuestion().id, story.questions[2]);
  // Resuming at 2 gives two finished dots for questions 0 and 1, the current dot for 2, and two
  // open ones for 3 and 4.
  EXPECT_EQ(ui.GetDotCounter()->Dots(), (std::vector<std::string>{SafariNames::DotDoneTemplate, SafariNames::DotDoneTemplate,
                                                                   SafariNames::DotCurrentTemplate, SafariNames::DotNextTemplate,
                                                                   SafariNames::DotNextTemplate}));
  // The quiz is looked up by this id at the end, so the check does not rely on which quiz is
  // current once this one has been closed.
  const std::string storyId = story.lockableContent.id;
  // Starts at the resumed question, so with five questions the answers given are those to 2, 3 and
  // 4.
  for (int q = 2; q < manager.GetNumQuestions(); ++q) {
    ASSERT_TRUE(ReachState("Quiz", 3));
    TickSeconds(1.0f);
    // The correct index is looked up again in each round, as every question brings its own
    // answers.
    Tap(*ui.GetQuizBoard(), CorrectIndex(*ui.GetQuizBoard()));
  }
  EXPECT_TRUE(ReachState("EndQuiz", 2));
  // Back to -1, so the next start finds no pending quiz to resume.
  EXPECT_EQ(app.GetPersistentData().GetQuizQuestionIndex(), -1);
  EXPECT_TRUE(app.GetQuizTable().GetQuiz(storyId)->lockableContent.unlocked);
  EXPECT_TRUE(fs::exists(app.SaveFilePath()));
  // Its end leads to the congratulations, and their Next back to the menu.
  EXPECT_TRUE(ReachState("Congratulations", 3));
  EXPECT_NE(std::find(events.begin(), events.end(), "QuizCompleted|"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "CongratulationSeen|"), events.end());
  dynamic_cast<CongratulationsUI*>(Tessant::StudioKit::ViewHost::Active()->CurrentView())->GetNextButton()->onClick.Invoke();
  EXPECT_TRUE(ReachState("MainMenu", 3));
}

}  // namespace
