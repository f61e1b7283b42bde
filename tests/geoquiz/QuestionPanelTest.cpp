// The question button and panel in the quiz scene: the timeline of a question, wrong and right answers,
// the star of every fifth right answer, the half-tour event and the info text.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "geoquiz/QuestionManager.h"
#include "geoquiz/panels/AdditionalInfoRenderer.h"
#include "geoquiz/panels/AnswerRenderer.h"
#include "geoquiz/panels/QuestionButtonRenderer.h"
#include "geoquiz/panels/QuestionRenderer.h"
#include "geoquiz/presentation/PlanetMascotRenderer.h"
#include "tests/geoquiz/GeoQuizFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::Planet {
namespace {

// Each test starts with the quiz open and the welcome panel tapped away. The helpers then play one
// round: press the button, wait for pressable answers, pick one and let the quiz return to the
// planet. The renderers are looked up once per test and belong to the open scene.
class QuestionPanelTest : public test::GeoQuizFixture {
 protected:
  void SetUp() override {
    GeoQuizFixture::SetUp();
    OpenQuiz();
    // This comes before the first Tap, which needs an event system to deliver it.
    test::EnsureEventSystem();
    panel = engine::FindObjectOfType<QuestionRenderer>();
    button = engine::FindObjectOfType<QuestionButtonRenderer>();
    ASSERT_TRUE(panel && button);
    test::Tap("PlanetCanvas/WelcomePanel/Root/Touch");
    ASSERT_EQ(store->CurrentGameState(), PlanetGameState::NewGame);
  }

  // Presses the question button and runs until the answers can be pressed.
  void AskQuestion() {
    // Invoking onClick directly passes over Interactable, so a round can start without waiting for
    // the camera and the button's delay.
    button->m_Button->onClick.Invoke();
    // The wait ends at the first frame with a pressable answer, so it does not depend on how long
    // the text takes to type. The limit of 900 frames only stops a question that never gets there.
    for (int i = 0; i < 30 * 30 && PressableAnswers().empty(); ++i) TickFrames(1);
    ASSERT_FALSE(PressableAnswers().empty());
  }
  std::vector<AnswerRenderer*> PressableAnswers() const {
    std::vector<AnswerRenderer*> found;
    // Slots may be empty, hidden or already used up; only answers a child could press now are
    // collected.
    for (auto& a : panel->m_Answers)
      if (a && a->Object().ActiveInHierarchy() && a->Pressable()) found.push_back(a.Get());
    return found;
  }
  // The first match in panel order is taken, and null is returned when none is left, for example
  // once all wrong answers have been picked.
  AnswerRenderer* Pick(bool correct) const {
    for (AnswerRenderer* a : PressableAnswers())
      if (a->CurrentAnswer()->IsValid == correct) return a;
    return nullptr;
  }
  void AnswerRightAndReturn() {
    AskQuestion();
    Pick(true)->PickAnswer();
    // The return to the planet follows 4.7 seconds after the right answer; the extra tenth puts
    // the check behind it.
    TickSeconds(4.8f);
    ASSERT_EQ(store->CurrentUiState(), PlanetUIState::Planet);
    ASSERT_EQ(store->CurrentGameState(), PlanetGameState::None);
  }

  QuestionRenderer* panel = nullptr;
  QuestionButtonRenderer* button = nullptr;
};

TEST_F(QuestionPanelTest, TheButtonIsEnabledAfterTheCameraArrivesAndThenAsksTheQuestion) {
  EXPECT_FALSE(button->m_Button->Interactable());
  Dispatch<PlanetShowButtonsAct>();
  // The delay is checked from both sides: still disabled after 0.9 seconds, enabled after 1.1.
  TickSeconds(0.9f);
  EXPECT_FALSE(button->m_Button->Interactable());
  TickSeconds(0.2f);
  ASSERT_TRUE(button->m_Button->Interactable());
  // A real tap is used here because the enabled state of the button is what is being tested.
  test::Tap("PlanetCanvas/QuestionButton");
  EXPECT_EQ(store->CurrentUiState(), PlanetUIState::Question);
  EXPECT_EQ(store->CurrentGameState(), PlanetGameState::Question);
  // The button is disabled at once, without a frame passing, so a second tap cannot ask another
  // question.
  EXPECT_FALSE(button->m_Button->Interactable());
  ASSERT_TRUE(store->CurrentQuestion());
  // The first question of the app run is authored, about the stop's continent.
  EXPECT_TRUE(store->CurrentQuestion()->Remote);
  EXPECT_EQ(store->CurrentQuestion()->Question.ContinentType, store->CurrentSegment()->Continent);
}

TEST_F(QuestionPanelTest, TheQuestionIsTypedInAndTheAnswersComeUpAfterIt) {
  button->m_Button->onClick.Invoke();
  const std::string text = store->CurrentQuestion()->Question.Text;
  // At this point the panel is up and the mascot talks, but the first letter has not appeared yet.
  TickSeconds(2.1f);
  EXPECT_EQ(store->CurrentMascotState(), PlanetMascotState::Talk);
  EXPECT_TRUE(panel->m_Animator->GetBool("Question"));
  EXPECT_TRUE(panel->ShowingQuestion());
  EXPECT_TRUE(panel->m_QuestionText->text.empty());
  // The typing time depends on the question drawn, so it is computed from its text; the last tenth
  // is a margin.
  TickSeconds(1.15f + QuestionRenderer::TypingTime(text) + 0.1f);
  EXPECT_EQ(panel->m_QuestionText->text, text);
  EXPECT_EQ(panel->m_QuestionTextShadow->text, text);
  EXPECT_TRUE(panel->m_Animator->GetBool("Answers"));
  EXPECT_EQ(store->CurrentMascotState(), PlanetMascotState::Shut);
  // The answers are on their way in but not yet open to presses, so a tap during the movement does
  // nothing.
  EXPECT_TRUE(PressableAnswers().empty());
  TickSeconds(1.15f + 1.5f + 0.1f);
  EXPECT_EQ(PressableAnswers().size(), 3u);
}

TEST_F(QuestionPanelTest, TypingTakesTenSecondsFor256Letters) {
  const struct {
    int letters;
    float seconds;
  } cases[] = {{0, 0.0f}, {128, 5.0f}, {256, 10.0f}};
  for (const auto& c : cases) {
    // The time is proportional to the length: 128 letters are half of 256 and take 5 of the 10
    // seconds.
    EXPECT_FLOAT_EQ(QuestionRenderer::TypingTime(std::string(static_cast<size_t>(c.letters), 'a')), c.seconds);
  }
  // Letters, not bytes: Hebrew letters take two bytes each.
  EXPECT_FLOAT_EQ(QuestionRenderer::TypingTime("שלום"), 4 * 10.0f / 256);
}

TEST_F(QuestionPanelTest, AWrongAnswerDisablesOnlyItsButtonAndTheRightOneHidesTheOthers) {
  AskQuestion();
  AnswerRenderer* wrong = Pick(false);
  ASSERT_TRUE(wrong);
  wrong->PickAnswer();
  EXPECT_FALSE(wrong->Pressable());
  // One of three answers is used up. The question stays open and the two others can still be
  // picked.
  EXPECT_EQ(PressableAnswers().size(), 2u);
  EXPECT_EQ(store->CurrentUiState(), PlanetUIState::Question);

  AnswerRenderer* right = Pick(true);
  right->PickAnswer();
  // No frame has run since the pick, so the answers are closed immediately and a quick second tap
  // cannot count.
  EXPECT_TRUE(PressableAnswers().empty());
  int hidden = 0;
  for (auto& a : panel->m_Answers)
    if (a.Get() != right && a->m_Animator->GetBool("Interactable")) ++hidden;
  EXPECT_EQ(hidden, 2);
  TickSeconds(1.1f);
  for (auto& a : panel->m_Answers) {
    if (a.Get() != right) {
      EXPECT_FALSE(a->m_Animator->GetBool("Interactable"));
    }
  }
  // This brings the time since the right answer to 4.6 seconds, and the next step to 4.8, on
  // either side of the return at 4.7.
  TickSeconds(4.7f - 1.1f - 0.1f);
  EXPECT_EQ(store->CurrentUiState(), PlanetUIState::Question);
  TickSeconds(0.2f);
  EXPECT_EQ(store->CurrentUiState(), PlanetUIState::Planet);
  EXPECT_EQ(store->CurrentGameState(), PlanetGameState::None);
  EXPECT_FALSE(panel->ShowingQuestion());
  // The wrong pick is not counted: the question is registered once, by its right answer.
  EXPECT_EQ(store->Database()->TotalAnsweredQuestions(), 1);
}

TEST_F(QuestionPanelTest, EveryFifthRightAnswerOfAVisitEarnsAStar) {
  std::vector<size_t> starsAfter;
  for (int answer = 1; answer <= 10; ++answer) {
    AnswerRightAndReturn();
    // The count is taken 4.8 seconds after each answer, well after the star's own delay, so a star
    // shows up in the entry of the answer that earned it.
    starsAfter.push_back(stars.size());
  }
  EXPECT_EQ(starsAfter, (std::vector<size_t>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2}));
  for (const auto& star : stars) EXPECT_EQ(star, std::make_pair(1, std::string("Planet 5 Correct Answers Reward")));
  // The route has 11 stops: half the tour is 5 answers.
  EXPECT_EQ(CountAnalytics("Planet/Finished Half Game/"), 1);
}

TEST_F(QuestionPanelTest, TheFifthStarComesTwoSecondsAfterTheAnswer) {
  for (int answer = 1; answer <= 4; ++answer) AnswerRightAndReturn();
  AskQuestion();
  Pick(true)->PickAnswer();
  // The checks at 1.9 and 2.1 seconds enclose the delay. The star therefore arrives before the
  // panel closes and the quiz returns to the planet.
  TickSeconds(1.9f);
  EXPECT_TRUE(stars.empty());
  TickSeconds(0.2f);
  EXPECT_EQ(stars.size(), 1u);
}

TEST_F(QuestionPanelTest, AnInfoTextIsOfferedWithItsQuestionAndWithdrawnAfterTheRightAnswer) {
  auto* info = engine::FindObjectOfType<AdditionalInfoRenderer>();
  ASSERT_TRUE(info);
  // The tour starts in Europe, whose priority question carries an info text.
  AskQuestion();
  ASSERT_TRUE(store->CurrentQuestion()->Info);
  EXPECT_EQ(info->m_InfoText->text, store->CurrentQuestion()->Info->Info);
  EXPECT_TRUE(info->m_InfoButton->Interactable());
  // On the button's animator "Panel_ON" is false while the text is offered and true once it is
  // withdrawn. On the panel's animator the same name is true when the panel is open.
  EXPECT_FALSE(info->m_InfoButtonAnimator->GetBool("Panel_ON"));
  info->m_InfoButton->onClick.Invoke();
  EXPECT_TRUE(info->m_InfoPanelAnimator->GetBool("Panel_ON"));
  Pick(true)->PickAnswer();
  // The text is cleared and the button closed in the same call as the right answer, without
  // waiting for the return to the planet.
  EXPECT_TRUE(info->m_InfoText->text.empty());
  EXPECT_FALSE(info->m_InfoButton->Interactable());
  EXPECT_TRUE(info->m_InfoButtonAnimator->GetBool("Panel_ON"));
}

TEST_F(QuestionPanelTest, AFlagQuestionShowsItsFlagPicture) {
  // Two authored questions come first; the third is a flag question.
  AnswerRightAndReturn();
  AnswerRightAndReturn();
  AskQuestion();
  ASSERT_FALSE(store->CurrentQuestion()->Remote);
  // The picture is checked for presence first, as the next line reads its name; that name is the
  // file name given in the question.
  ASSERT_TRUE(panel->m_Picture->sprite);
  EXPECT_EQ(panel->m_Picture->sprite->name, store->CurrentQuestion()->Question.Image);
  EXPECT_TRUE(panel->m_PictureContainer->ActiveSelf());
  EXPECT_EQ(PressableAnswers().size(), 3u);
}

TEST_F(QuestionPanelTest, TheMascotBlinksOnAWrongAnswerOnlyWhenIdle) {
  auto* mascot = engine::FindObjectOfType<PlanetMascotRenderer>();
  AskQuestion();
  // The mascot is put into Talk explicitly, so the wrong answer meets a mascot that is busy and
  // its blink must be dropped.
  mascot->TriggerTalk();
  Pick(false)->PickAnswer();
  EXPECT_EQ(mascot->CurrentState(), PlanetMascotState::Talk);
  Pick(true)->PickAnswer();
  // A right answer is stronger: its jump interrupts the talking that the blink had to leave alone.
  EXPECT_EQ(mascot->CurrentState(), PlanetMascotState::Jump);
}

}  // namespace
}  // namespace vta::Planet
