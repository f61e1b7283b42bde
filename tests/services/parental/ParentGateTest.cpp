// The parent gate: the three number words, the number buttons tapped through the event system, the check,
// the hide animation before the callback, and what the gate tells the dispatcher.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "appbase/localization/VTLanguageManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Settings.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Flux/FluxBaseStore.h"
#include "services/ServicesTemplates.h"
#include "services/parental/ParentGate.h"
#include "shell/ShellTemplates.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using vta::ParentGate;
using vta::ParentGateButton;

// Shows the gate, taps it as a user would and counts both callbacks. The helpers read the drawn
// numbers straight from the gate, so a test can choose right or wrong digits whatever was drawn.
class ParentGateTest : public vta::test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
    // here before going on.
    if (HasFatalFailure()) return;
    recorder.Attach();
  }
  void TearDown() override {
    recorder.Detach();
    EngineFixture::TearDown();
  }

  // Shows the gate with callbacks that count their calls.
  ParentGate* Show(bool withCancel = true, const std::string& messageKey = {}) {
    // Instance() also gives a gate after an earlier one has closed and been destroyed, so Show can
    // be called repeatedly in one test.
    ParentGate* gate = ParentGate::Instance();
    EXPECT_NE(gate, nullptr);
    if (withCancel)
      gate->ShowGate([this] { ++successes; }, [this] { ++cancels; }, messageKey);
    else
      gate->ShowGate([this] { ++successes; }, {}, messageKey);
    TickFrames(1);
    return gate;
  }
  static engine::SceneObject& ButtonObject(ParentGate& gate, int digit) {
    auto* object = gate.m_Root->GetTransform().Find("Gate/Buttons/Button" + std::to_string(digit));
    EXPECT_NE(object, nullptr);
    return object->Object();
  }
  static ParentGateButton& Button(ParentGate& gate, int digit) {
    return *ButtonObject(gate, digit).GetComponent<ParentGateButton>();
  }
  static void TapDigit(ParentGate& gate, int digit) {
    vta::test::TapAt(vta::test::ScreenPointOf(ButtonObject(gate, digit)));
  }
  // The gate draws from 1 to 8, so 0 is free and is what this returns. The other digits matter
  // only if that range changes; three drawn numbers cannot use up all ten, so -1 is not expected.
  static int WrongDigit(const ParentGate& gate) {
    for (int d : {0, 9, 1, 2, 3, 4, 5, 6, 7, 8})
      if (std::find(gate.m_GeneratedNumbers.begin(), gate.m_GeneratedNumbers.end(), d) ==
          gate.m_GeneratedNumbers.end())
        return d;
    return -1;
  }
  // The number is used as an index without a check and must be from 0 to 9.
  std::string Word(int number) const {
    static const char* const keys[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    return vta::VTLanguageManager::Instance()->GetTextValue(std::string("PARENTAL_GATE_NUMBER_") + keys[number]);
  }

  vta::test::ActionRecorder recorder;
  int successes = 0;
  int cancels = 0;
};

TEST_F(ParentGateTest, ShowingDrawsThreeDistinctNumbersFromOneToEightAndWritesThemAsWords) {
  ParentGate* gate = Show();
  EXPECT_TRUE(ParentGate::Active());
  EXPECT_EQ(recorder.Count<vta::VTParentGateOpen>(), 1);
  EXPECT_EQ(gate->m_TitleText->text, vta::VTLanguageManager::Instance()->GetTextValue("PARENTAL_GATE_HEADER"));
  EXPECT_EQ(gate->m_SubTitleText->text, vta::VTLanguageManager::Instance()->GetTextValue("PARENTAL_GATE_TEXT"));
  EXPECT_FALSE(gate->m_MessageContainer->ActiveSelf());

  std::set<int> everDrawn;
  // Three of eight numbers are drawn each round. With even draws, the chance that one given number
  // is missing from all 200 rounds is (5/8)^200, about 1 in 10^41, so the final check on all eight
  // does not fail by luck.
  for (int round = 0; round < 200; ++round) {
    // Calling ShowGate on a gate that is already open draws new numbers without closing it.
    gate->ShowGate([] {});
    ASSERT_EQ(gate->m_GeneratedNumbers.size(), 3u);
    std::set<int> distinct(gate->m_GeneratedNumbers.begin(), gate->m_GeneratedNumbers.end());
    ASSERT_EQ(distinct.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      const int n = gate->m_GeneratedNumbers[i];
      ASSERT_GE(n, 1);
      ASSERT_LE(n, 8);
      ASSERT_EQ(gate->m_NumberFields[i]->text, Word(n));
      everDrawn.insert(n);
    }
  }
  EXPECT_EQ(everDrawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ParentGateTest, NumberWordsAreTheCurrentLanguagesTextsAndOtherNumbersAreEmpty) {
  for (int n = 0; n <= 9; ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(Word(n).empty());
    EXPECT_EQ(ParentGate::NumberString(n), Word(n));
  }
  for (int n : {-1, 10, 42}) EXPECT_EQ(ParentGate::NumberString(n), "");
}

TEST_F(ParentGateTest, AMessageKeyShowsItsLocalizedTextAndALaterShowingWithoutOneHidesIt) {
  ParentGate* gate = Show(true, "AR_CORE_INSTALL");
  EXPECT_TRUE(gate->m_MessageContainer->ActiveSelf());
  EXPECT_EQ(gate->m_Message->text, vta::VTLanguageManager::Instance()->GetTextValue("AR_CORE_INSTALL"));
  // The message belongs to one showing. If it were not hidden here, the text of the earlier caller
  // would stay on the gate.
  gate->ShowGate([] {});
  EXPECT_FALSE(gate->m_MessageContainer->ActiveSelf());
}

TEST_F(ParentGateTest, TheRightDigitsInAnyOrderPassAfterTheHideAnimation) {
  // Each row holds positions in the drawn numbers, not digits: {2, 0, 1} taps the third word's
  // digit first.
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order[0] * 100 + order[1] * 10 + order[2]);
    successes = cancels = 0;
    ParentGate* gate = Show();
    engine::Ref<ParentGate> ref(gate);
    const std::vector<int> drawn = gate->m_GeneratedNumbers;
    for (int i : order) TapDigit(*gate, drawn[i]);
    // The third tap starts the hiding but does not destroy the gate or call back yet. Both happen
    // in the frames below, so the gate can still be read here.
    ASSERT_TRUE(ref);
    EXPECT_TRUE(gate->m_IsValid);
    EXPECT_TRUE(gate->m_GateAnimator->GetBool("Hidden"));
    TickFrames(2);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(ParentGate::Active());
  }
}

TEST_F(ParentGateTest, OnlyButtonsThatAreOnCountAndTheCheckRunsWhenTheThirdDistinctOneGoesOn) {
  ParentGate* gate = Show();
  const std::vector<int> drawn = gate->m_GeneratedNumbers;
  const int wrong = WrongDigit(*gate);
  TapDigit(*gate, drawn[0]);
  TapDigit(*gate, wrong);
  // Four taps so far, but the wrong digit went on and off, so only one number is entered. If taps
  // were counted, the check would already have run.
  TapDigit(*gate, wrong);  // off again
  EXPECT_FALSE(Button(*gate, wrong).IsOn());
  ASSERT_EQ(gate->m_EnteredNumbers.size(), 1u);
  // This makes two entered numbers. Had the wrong digit stayed in, this would be the third and the
  // check would fail.
  TapDigit(*gate, drawn[1]);
  EXPECT_EQ(gate->m_EnteredNumbers.size(), 2u);
  EXPECT_FALSE(gate->Closing());
  EXPECT_TRUE(Button(*gate, drawn[0]).ImageOn->ActiveSelf());
  EXPECT_FALSE(Button(*gate, drawn[0]).ImageOff->ActiveSelf());
  TapDigit(*gate, drawn[2]);
  EXPECT_TRUE(gate->Closing());
  TickFrames(2);
  EXPECT_EQ(successes, 1);
}

TEST_F(ParentGateTest, AWrongDigitResetsTheButtonsShakesThePanelAndDrawsAgainWithoutClosing) {
  ParentGate* gate = Show();
  // The resting place is noted before the shake, since the panel has to come back to it.
  const engine::Vector3 rest = gate->m_GateRect->LocalPosition();
  // Seeded after Show, so the first numbers are not affected, while the new draw and the shake
  // repeat from run to run.
  engine::Random::InitState(7);
  const std::vector<int> drawn = gate->m_GeneratedNumbers;
  const int wrong = WrongDigit(*gate);
  TapDigit(*gate, drawn[0]);
  TapDigit(*gate, wrong);
  // The third button that is on starts the check, here with two right digits and a wrong one.
  TapDigit(*gate, drawn[1]);

  EXPECT_FALSE(gate->m_IsValid);
  EXPECT_FALSE(gate->Closing());
  EXPECT_TRUE(gate->m_EnteredNumbers.empty());
  for (int d : {drawn[0], wrong, drawn[1]}) {
    EXPECT_FALSE(Button(*gate, d).IsOn());
    EXPECT_TRUE(Button(*gate, d).ImageOff->ActiveSelf());
  }
  // The new numbers are not compared with the old ones, because a fresh draw may happen to give
  // the same three.
  std::set<int> distinct(gate->m_GeneratedNumbers.begin(), gate->m_GeneratedNumbers.end());
  EXPECT_EQ(distinct.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(gate->m_NumberFields[i]->text, Word(gate->m_GeneratedNumbers[i]));

  // The panel shakes along x only, then rests where it was.
  bool moved = false;
  for (int f = 0; f < 10; ++f) {
    TickFrames(1);
    const engine::Vector3 p = gate->m_GateRect->LocalPosition();
    EXPECT_FLOAT_EQ(p.y, rest.y);
    // The panel can pass through its resting place in a single frame, so one differing frame out
    // of ten is enough.
    moved = moved || p.x != rest.x;
  }
  EXPECT_TRUE(moved);
  TickSeconds(1.0f);
  EXPECT_FLOAT_EQ(gate->m_GateRect->LocalPosition().x, rest.x);

  // No limit on attempts: the new numbers pass.
  for (int n : std::vector<int>(gate->m_GeneratedNumbers)) TapDigit(*gate, n);
  TickFrames(2);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(cancels, 0);
}

TEST_F(ParentGateTest, CancelHidesTheGateAndRunsTheCancelCallbackWhenThereIsOne) {
  for (bool withCancel : {true, false}) {
    SCOPED_TRACE(withCancel);
    successes = cancels = 0;
    ParentGate* gate = Show(withCancel);
    engine::Ref<ParentGate> ref(gate);
    vta::test::TapAt(vta::test::ScreenPointOf(gate->m_Root->GetTransform().Find("Gate/Cancel")->Object()));
    TickFrames(2);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(ParentGate::Active());
    // Without a cancel callback the gate closes all the same; there is just nothing to call.
    EXPECT_EQ(cancels, withCancel ? 1 : 0);
    EXPECT_EQ(successes, 0);
  }
}

TEST_F(ParentGateTest, TheGateStaysActiveUntilTheHiddenStateIsReachedAndCallsBackOnce) {
  ParentGate* gate = Show();
  // A hide that takes half a second to blend into the hidden state.
  auto ctrl = std::make_shared<engine::AnimatorController>("SlowGate");
  ctrl->AddParameter("Hidden", engine::AnimatorControllerParameterType::Bool, 0.0f);
  auto& shown = ctrl->AddState("Parental_control_Shown", 1.0f);
  // The hiding state lasts 0.5 seconds and moves on at exit time 1, its full length, so the hidden
  // state is not reached before then.
  ctrl->AddState("Parental_control_Hiding", 0.5f).AddTransition("Parental_control_Hidden", true).ExitTime(1.0f);
  ctrl->AddState("Parental_control_Hidden", 1.0f);
  ctrl->SetDefaultState("Parental_control_Shown");
  shown.AddTransition("Parental_control_Hiding").When(engine::AnimatorConditionMode::If, "Hidden");
  gate->m_GateAnimator->SetController(ctrl);
  // One frame lets the new controller enter its shown state, so that Hidden starts the transition
  // from there.
  TickFrames(1);

  engine::Ref<ParentGate> ref(gate);
  gate->Cancel();
  // The gate is already closing, so the second Cancel and the Succeed change nothing: the first
  // outcome stands and is reported once.
  gate->Cancel();
  gate->Succeed();
  // 0.3 seconds is still inside the 0.5 of hiding, so there is no callback yet. The next 0.4 bring
  // it to 0.7, past the end.
  TickSeconds(0.3f);
  EXPECT_TRUE(ParentGate::Active());
  EXPECT_EQ(cancels, 0);
  TickSeconds(0.4f);
  EXPECT_FALSE(ParentGate::Active());
  EXPECT_FALSE(ref);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(successes, 0);
}

TEST_F(ParentGateTest, AnAnimatorWithoutTheHiddenStateDoesNotHoldTheGateOpen) {
  ParentGate* gate = Show();
  auto ctrl = std::make_shared<engine::AnimatorController>("NoHiddenState");
  ctrl->AddParameter("Hidden", engine::AnimatorControllerParameterType::Bool, 0.0f);
  // There is no hidden state to wait for, so a gate that insisted on reaching it would stay open
  // for good and its callback would not come.
  ctrl->AddState("Idle", 1.0f);
  gate->m_GateAnimator->SetController(ctrl);
  gate->Cancel();
  TickFrames(2);
  EXPECT_FALSE(ParentGate::Active());
  EXPECT_EQ(cancels, 1);
}

TEST_F(ParentGateTest, ASecondShowingReplacesCallbacksAndNumbersButKeepsEnteredButtonsOn) {
  engine::Random::InitState(11);
  ParentGate* gate = Show();
  const int first = gate->m_GeneratedNumbers[0];
  TapDigit(*gate, first);
  int replaced = 0;
  gate->ShowGate([&replaced] { ++replaced; });
  EXPECT_EQ(recorder.Count<vta::VTParentGateOpen>(), 2);
  EXPECT_TRUE(Button(*gate, first).IsOn());
  ASSERT_EQ(gate->m_EnteredNumbers.size(), 1u);

  // The button kept on counts towards the new numbers: pass when it is among them.
  const std::vector<int> drawn = gate->m_GeneratedNumbers;
  // Whether the kept digit is among the new numbers depends on the draw, so the expected result is
  // worked out here instead of being fixed.
  const bool keptCounts = std::find(drawn.begin(), drawn.end(), first) != drawn.end();
  // Say 4 was kept. If 4, 6, 7 are drawn, tapping 6 and 7 passes. If 1, 6, 7 are drawn, 1 and 6
  // complete three with the 4, the check fails and clears the entries, and the tap on 7 leaves a
  // single button on.
  for (int n : drawn)
    if (n != first && gate->m_EnteredNumbers.size() < 3) TapDigit(*gate, n);
  TickFrames(2);
  EXPECT_EQ(replaced, keptCounts ? 1 : 0);
  // The first callback was replaced before the gate closed, so it must not run in either case.
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(cancels, 0);
}

TEST_F(ParentGateTest, EveryShowingAfterACloseIsAFreshGate) {
  ParentGate* gate = Show();
  TapDigit(*gate, WrongDigit(*gate));
  gate->Cancel();
  TickFrames(2);
  ParentGate* fresh = Show();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(ParentGate::Active());
  // This differs from a second showing on an open gate, which keeps its buttons on: after a close,
  // nothing entered before is left.
  EXPECT_TRUE(fresh->m_EnteredNumbers.empty());
  for (int d = 0; d <= 9; ++d) EXPECT_FALSE(Button(*fresh, d).IsOn());
}

}  // namespace
