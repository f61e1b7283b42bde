// The welcome pages, the continue button and the finish panel in the quiz scene.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/io/Files.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "geoquiz/panels/FinishRestartRenderer.h"
#include "geoquiz/panels/InitialInfoRenderer.h"
#include "geoquiz/panels/PlanetPlayButtonRenderer.h"
#include "tests/geoquiz/GeoQuizFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::Planet {
namespace {

// Opens the quiz, with or without saved progress, and drives its three panels both by taps on
// scene paths and by calling button handlers directly.
class FramePanelsTest : public test::GeoQuizFixture {
 protected:
  // The progress file has to be in place before OpenQuiz, since it decides which panel the quiz
  // starts with. Null leaves the child without a saved file, which leads to the welcome pages.
  void Open(const char* progress = nullptr) {
    if (progress) {
      engine::Files::CreateDirectories(ChildFolder());
      engine::Files::WriteText(ProgressFile(), progress);
    }
    OpenQuiz();
    test::EnsureEventSystem();
    // The panels belong to the loaded scene, so they can be looked up only after OpenQuiz.
    welcome = engine::FindObjectOfType<InitialInfoRenderer>();
    resume = engine::FindObjectOfType<PlanetPlayButtonRenderer>();
    finish = engine::FindObjectOfType<FinishRestartRenderer>();
  }
  InitialInfoRenderer* welcome = nullptr;
  PlanetPlayButtonRenderer* resume = nullptr;
  FinishRestartRenderer* finish = nullptr;
};

TEST_F(FramePanelsTest, ThreePressesOfNextLeadThroughTheWelcomePagesIntoANewTour) {
  Open();
  ASSERT_TRUE(welcome->m_Root->ActiveSelf());
  EXPECT_FALSE(resume->m_Root->ActiveSelf());
  EXPECT_TRUE(welcome->m_Animator->GetBool("Info"));
  // The fixture's host answers a localisation request with "key:language", so the text shows both
  // which key was asked for and in which language. Texts count from 0, the keys' numbers from 1.
  EXPECT_EQ(welcome->m_Texts[1]->text, "PLANET_WELCOME_MSG_2:en");
  EXPECT_FALSE(welcome->m_PreviousButton->Interactable());
  // One page at a time: only its message (and shadow) shows.
  auto shownPage = [&] {
    // Two frames run first so that the page change can reach the objects. The result is the page
    // index only if exactly one message is active; none or several give -1, which matches no
    // expected page.
    TickFrames(2);
    int shown = -1, count = 0;
    for (int i = 0; i < 3; ++i)
      if (welcome->m_Texts[static_cast<size_t>(i)]->Object().ActiveInHierarchy()) {
        shown = i;
        ++count;
        EXPECT_TRUE(welcome->m_TextShadows[static_cast<size_t>(i)]->Object().ActiveInHierarchy());
      }
    return count == 1 ? shown : -1;
  };
  EXPECT_EQ(shownPage(), 0);
  test::Tap("PlanetCanvas/WelcomePanel/Root/Next");
  EXPECT_EQ(welcome->Page(), 1);
  EXPECT_FLOAT_EQ(welcome->m_Animator->GetFloat("State"), 1.0f);
  EXPECT_EQ(shownPage(), 1);
  test::Tap("PlanetCanvas/WelcomePanel/Root/Next");
  EXPECT_EQ(shownPage(), 2);
  test::Tap("PlanetCanvas/WelcomePanel/Root/Previous");
  EXPECT_EQ(shownPage(), 1);
  // The middle page is the one with a way in both directions, so both buttons respond.
  EXPECT_TRUE(welcome->m_PreviousButton->Interactable());
  EXPECT_TRUE(welcome->m_NextButton->Interactable());
  test::Tap("PlanetCanvas/WelcomePanel/Root/Previous");
  EXPECT_EQ(welcome->Page(), 0);
  EXPECT_FALSE(welcome->m_PreviousButton->Interactable());
  // From page 0, two presses reach page 2 and the state is still Intro; only the third press, on
  // the last page, starts the tour.
  for (int i = 0; i < 2; ++i) test::Tap("PlanetCanvas/WelcomePanel/Root/Next");
  EXPECT_EQ(store->CurrentUiState(), PlanetUIState::Intro);
  test::Tap("PlanetCanvas/WelcomePanel/Root/Next");
  EXPECT_EQ(store->CurrentUiState(), PlanetUIState::Planet);
  EXPECT_EQ(store->CurrentGameState(), PlanetGameState::NewGame);
  EXPECT_FALSE(welcome->m_Root->ActiveSelf());
}

TEST_F(FramePanelsTest, TheContinueButtonShowsForASavedTourAndGoesWhenPressed) {
  Open(R"({"m_CurrentWp":2,"m_AnsweredLocalQuestions":["x"]})");
  EXPECT_FALSE(welcome->m_Root->ActiveSelf());
  ASSERT_TRUE(resume->m_Root->ActiveSelf());
  EXPECT_EQ(resume->m_Text->text, "PLANET_BTN_CONTINUE:en");
  EXPECT_EQ(resume->m_TextShadow->text, "PLANET_BTN_CONTINUE:en");
  test::Tap("PlanetCanvas/ContinuePanel/Root");
  EXPECT_EQ(store->CurrentUiState(), PlanetUIState::Planet);
  // A saved tour continues as Resume, where the welcome pages lead to NewGame.
  EXPECT_EQ(store->CurrentGameState(), PlanetGameState::Resume);
  EXPECT_FALSE(resume->m_Root->ActiveSelf());
}

TEST_F(FramePanelsTest, RestartIsTakenOncePerShowingOfTheFinishPanel) {
  // A saved finished tour opens straight on the finish panel, without playing to the end.
  Open(R"({"m_Finished":true})");
  ASSERT_EQ(store->CurrentUiState(), PlanetUIState::Restart);
  EXPECT_TRUE(finish->m_Animator->GetBool("Finish"));
  EXPECT_EQ(store->CurrentMascotState(), PlanetMascotState::Jump);
  EXPECT_EQ(finish->m_FinishText->text, "PLANET_FINISHED:en");
  // The handler is invoked twice in a row with no frame between, so the guard against a second
  // restart must take effect within the first call.
  finish->m_RestartButton->onClick.Invoke();
  finish->m_RestartButton->onClick.Invoke();
  EXPECT_EQ(log.EventCount<PlanetRestartGameEvt>(), 1);
  EXPECT_FALSE(finish->m_Animator->GetBool("Finish"));
  // A second completed tour shows the panel again, and its restart works again.
  Dispatch<PlanetChangeStateAct>(PlanetUIState::Restart, PlanetGameState::None);
  // One more event on top of the first makes 2: the guard was reset by the new showing.
  finish->m_RestartButton->onClick.Invoke();
  EXPECT_EQ(log.EventCount<PlanetRestartGameEvt>(), 2);
}

TEST_F(FramePanelsTest, ExitEndsTheStoreAndClosesTheQuizOnceWithoutGameData) {
  Open(R"({"m_Finished":true})");
  // Two presses must leave a single entry in closed.
  finish->m_ExitButton->onClick.Invoke();
  finish->m_ExitButton->onClick.Invoke();
  EXPECT_EQ(closed, std::vector<std::string>{""});
  EXPECT_FALSE(PlanetStore::InstanceExists());
  // Exit has ended the store, so the pointer is dropped here and TearDown does not try to
  // unregister the log from it.
  store = nullptr;
}

}  // namespace
}  // namespace vta::Planet
