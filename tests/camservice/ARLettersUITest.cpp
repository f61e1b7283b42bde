// The Letters game's overlay: answer lines, the letter slots filling as letters are found, the countdown
// and the messages that move the game on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camservice/argames/ARGameActions.h"
#include "camservice/argames/ARGameEnvironment.h"
#include "camservice/argames/letters/ARLettersActions.h"
#include "camservice/argames/letters/ARLettersStore.h"
#include "camservice/argames/letters/ARLettersUI.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/camservice/CamServiceFixture.h"

namespace vta::test {
namespace {

using engine::SceneObject;

// Runs the overlay against a real store, with bare slots and rows in place of designed ones.
// Overlay() brings the game up to the question, and from there the overlay itself sends the
// actions that move the store on, after its messages and pauses. Clicks go to the store, whose
// verdicts fill the slots. Much of what is checked is therefore timing, and the waits are chosen
// to fall on either side of a pause.
std::shared_ptr<engine::AnimatorController> SlotController() {
  auto ctrl = std::make_shared<engine::AnimatorController>();
  // The controller has parameters but no states, so the tests can read with GetBool what the
  // overlay sets without any animation playing.
  for (const char* name : {"Blink", "Selected", "Hidden"}) ctrl->AddParameter(name, engine::AnimatorControllerParameterType::Bool);
  return ctrl;
}

// The space between words takes a place too: "SEVEN SIX FOUR" is 5 + 1 + 3 + 1 + 4 = 14 and just
// fits, "ELEPHANT GIRAFFE" is 16 and is split. A first word that is too long by itself leaves an
// empty line before it.
TEST(ARLettersUtilityTest, WordsThatDoNotFitInFourteenPlacesGoToTheirOwnLine) {
  struct Case {
    const char* answer;
    std::vector<std::vector<std::string>> lines;
  };
  for (const Case& c : {Case{"RED SUN", {{"RED", "SUN"}}}, Case{"CAT", {{"CAT"}}},
                        Case{"ELEPHANT GIRAFFE", {{"ELEPHANT"}, {"GIRAFFE"}}},
                        Case{"SEVEN SIX FOUR", {{"SEVEN", "SIX", "FOUR"}}},
                        Case{"ABCDEFGHIJKLMNOP CAT", {{}, {"ABCDEFGHIJKLMNOP"}, {"CAT"}}}}) {
    std::vector<std::vector<std::string>> got;
    for (const ARLettersUILine& line : ARLettersUtility::GetLines(c.answer)) got.push_back(line.Words);
    EXPECT_EQ(got, c.lines) << c.answer;
  }
  EXPECT_EQ(ARLettersUIRenderer::FormatRemaining(100.0f), "01:40");
  // Part seconds are cut off, not rounded up.
  EXPECT_EQ(ARLettersUIRenderer::FormatRemaining(59.5f), "00:59");
}

// Overlay() sets `store`, so a test must call it before reading the store's state.
class ARLettersUITest : public CamServiceFixture {
 protected:
  void SetUp() override {
    CamServiceFixture::SetUp();
    Eng().Templates().Register("Test/Slot", [](SceneObject& root) {
      auto* slot = root.AddComponent<ARLettersUILetter>();
      slot->MainLetter = SceneObject::Create("Main", &root.GetTransform())->AddComponent<engine::Text>();
      slot->ShadowLetter = SceneObject::Create("Shadow", &root.GetTransform())->AddComponent<engine::Text>();
      slot->LetterAnimator = root.AddComponent<engine::Animator>(SlotController());
    });
    Eng().Templates().Register("Test/Row", [](SceneObject& root) { SceneObject::Create("Letters", &root.GetTransform()); });
  }

  ARLettersUIRenderer& Overlay(const std::string& answer, int level) {
    auto record = std::make_shared<ChildSurpriseData>();
    record->Level = level;
    Dispatch(std::make_shared<SPUpdateSurpriseData>(kSurprise, record));
    store = SceneObject::Create("Letters")->AddComponent<ARLettersStore>();
    auto data = std::make_shared<SurpriseLoadResult>();
    data->SurpriseID = kSurprise;
    // Only Question_2 is written, the question of level 1, so that is the level these tests must
    // use. It has no fact, and the store goes from the cubes straight to the question.
    data->GameParams = R"({"Question_2":"Where?","Question_2_answer":")" + answer + R"("})";
    store->Load(true, data, nullptr, nullptr);
    auto* ui = SceneObject::Create("UI")->AddComponent<ARLettersUIRenderer>();
    ui->LetterTemplate = "Test/Slot";
    ui->HorizontalWordTemplate = "Test/Row";
    SceneObject* rows = SceneObject::Create("Rows");
    ui->VerticalLayoutRoot = rows->AddComponent<engine::RectTransform>();
    // The same object serves as layout root and as container, so its height and its children can
    // both be checked through `ui`.
    ui->LettersContainer = rows;
    ui->WordBox = SceneObject::Create("WordBox");
    // Hidden at the start so that its appearing after the first found letter can be seen.
    ui->WordBox->SetActive(false);
    ui->FallbackButton = SceneObject::Create("Fallback");
    ui->TimerRemainingText = SceneObject::Create("Remaining")->AddComponent<engine::Text>();
    Frames(3);
    Dispatch(std::make_shared<ARLettersRegisterEnvProperties>(
        SceneObject::Create("Board")->AddComponent<ARGameEnvironment>()));
    // Nothing after this is sent by the fixture: the overlay has to report the question and the
    // onboarding as shown itself.
    Dispatch(std::make_shared<ARLettersCubesSpawned>());
    return *ui;
  }
  // Joins the slots' main letters; an unfound letter reads as "_" and the slot between two words
  // as a space.
  static std::string Shown(const ARLettersUIRenderer& ui) {
    std::string text;
    for (const auto& slot : ui.Letters) text += slot->MainLetter->text;
    return text;
  }

  ARLettersStore* store = nullptr;
};

TEST_F(ARLettersUITest, TheQuestionLeadsToTheGameAndTheSlotsFillAsTheLettersAreFound) {
  ARLettersUIRenderer& ui = Overlay("Red sun", 1);
  EXPECT_EQ(store->GameState, LettersGameState::Question);
  RunFor(3.0f);  // 1.25 s, the question's speech, then the selection hint
  ASSERT_EQ(store->GameState, LettersGameState::GameLoop);
  // Six letters and the slot for the space, which is kept in the row but hidden.
  ASSERT_EQ(ui.Letters.size(), 7u);
  EXPECT_EQ(Shown(ui), "___ ___");
  EXPECT_TRUE(ui.Letters[3]->LetterAnimator->GetBool("Hidden"));
  EXPECT_TRUE(ui.FallbackButton->ActiveSelf());  // in AR, during the game
  // Only the start is compared, since part of the 3 s has already come off the 140 s.
  EXPECT_EQ(ui.TimerRemainingText->text.substr(0, 4), "02:1");  // 140 s: 20 s a character, space included
  EXPECT_NEAR(ui.VerticalLayoutRoot->SizeDelta().y, 110.0f, 1e-3f);

  Dispatch(std::make_shared<ARLettersCubeClicked>(1, "R"));  // before the word box shows
  EXPECT_FALSE(ui.WordBox->ActiveSelf());
  RunFor(4.5f);
  EXPECT_TRUE(ui.WordBox->ActiveSelf());
  EXPECT_EQ(Shown(ui), "R__ ___");
  for (const char* letter : {"E", "D"}) Dispatch(std::make_shared<ARLettersCubeClicked>(2, letter));
  // R, E and D fill slots 0 to 2 and slot 3 is the space, so S at slot 4 is next.
  EXPECT_EQ(ui.CurrentLetter, 4);  // the space is stepped over
  // With no further find for this long the overlay points to the next letter, in the shadow text
  // while the main one stays open.
  RunFor(5.5f);
  EXPECT_TRUE(ui.Letters[4]->LetterAnimator->GetBool("Blink"));  // the hint at S
  EXPECT_EQ(ui.Letters[4]->ShadowLetter->text, "S");

  for (const char* letter : {"S", "U", "N"}) Dispatch(std::make_shared<ARLettersCubeClicked>(3, letter));
  EXPECT_EQ(store->GameState, LettersGameState::GameCompleted);
  EXPECT_EQ(Shown(ui), "RED SUN");
  EXPECT_FALSE(ui.FallbackButton->ActiveSelf());
  // The two pauses make 2.75 s, so nothing may be sent at 2.5 s and the action must be out by 3 s.
  RunFor(2.5f);
  EXPECT_EQ(recorder.Count<ARLettersGameCompleted>(), 0);
  RunFor(0.5f);  // 1 s, then 1.75 s without a voice
  EXPECT_EQ(recorder.Count<ARLettersGameCompleted>(), 1);
  EXPECT_EQ(store->GameState, LettersGameState::Celebration);
}

TEST_F(ARLettersUITest, ARetryClearsTheSlotsAndTheFallbackButtonAsksOnce) {
  ARLettersUIRenderer& ui = Overlay("CAT", 1);  // 60 s
  RunFor(3.0f);
  ASSERT_EQ(store->GameState, LettersGameState::GameLoop);
  ui.SwitchARtoFallback();
  // The second press must not send a second request.
  ui.SwitchARtoFallback();
  EXPECT_EQ(recorder.Count<ARSwitchToFallback>(), 1);
  // Three letters at 20 s are 60 s, and the countdown was already running, so this wait is enough
  // to end it.
  RunFor(60.0f);
  ASSERT_EQ(store->GameState, LettersGameState::Retry);
  // The store is in Retry at once, but the overlay holds the action back until its message has
  // been shown.
  EXPECT_EQ(recorder.Count<ARLettersGameRetry>(), 0);
  RunFor(2.0f);  // the try-again message
  EXPECT_EQ(recorder.Count<ARLettersGameRetry>(), 1);
  Frames(1);
  // The old slots must be gone before the next round, or its slots would be added after them.
  EXPECT_EQ(ui.LettersContainer->GetTransform().ChildCount(), 0u);
  EXPECT_EQ(store->GameState, LettersGameState::SpawnEnvironment);
}

}  // namespace
}  // namespace vta::test
