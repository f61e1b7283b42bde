// The reason-to-register prompt (showing once, closing, the register road through the parent gate), the
// keyboard lift of forms and the older three-field number check.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "framework/App/ContentType.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/device/input/TouchScreenKeyboard.h"
#include "engine/io/Settings.h"
#include "engine/math/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Flux/FluxBaseStore.h"
#include "services/ServicesTemplates.h"
#include "services/parental/InputScreenSlider.h"
#include "services/parental/ParentGate.h"
#include "services/parental/ParentalControl.h"
#include "services/parental/ReasonRegisterRenderer.h"
#include "shell/ShellTemplates.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/UiDriver.h"

namespace {

using vta::ParentGate;
using vta::ReasonRegisterRenderer;

// The prompt's actions and the content openings, in the order the dispatcher carried them.
std::vector<std::string> PromptActions(const vta::test::ActionRecorder& recorder) {
  using vta::test::Named;
  // Only the five types listed here get a label, and the tests compare whole lists. A further
  // action type has to be named here before a test can expect it or rule it out.
  return recorder.Names(Named<vta::VTRTROpen>{"open"}, Named<vta::VTCancelRTR>{"cancel"},
                        Named<vta::VTRTRAccept>{"accept"}, Named<vta::VTRTRFail>{"fail"},
                        Named<vta::VTOpenContent>{"content"});
}

// Shell fixture with a recorder that listens for the length of one test, so every expectation
// about prompt actions starts from an empty list.
class ParentalAreaTest : public vta::test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function. Without this check the
    // recorder would be attached to a half-built shell.
    if (HasFatalFailure()) return;
    recorder.Attach();
  }
  void TearDown() override {
    // Detached before the engine is torn down, so actions dispatched during the teardown are not
    // recorded.
    recorder.Detach();
    EngineFixture::TearDown();
  }
  // A content manager whose registry holds the parental dashboard, shipped with the app.
  void RegisterDashboard() {
    // The object's name matters: the dashboard test finds the manager by "ContentManager" in order
    // to remove it.
    auto* manager = engine::SceneObject::Create("ContentManager")->AddComponent<vta::ContentManager>();
    auto record = std::make_shared<vta::ContentInfo>();
    record->ContentType = vta::ContentType::UserDashboard;
    // Comes back as SceneName of the recorded opening, which is how the register test knows that
    // this record was used.
    record->EntrySceneName = "UserDashboardScene";
    record->AlwaysAvailable = true;
    manager->RegisterContent(record);
  }
  // Expected texts are read from the live language manager, so the checks hold in whichever
  // language is active.
  std::string TextOf(const std::string& key) const { return vta::VTLanguageManager::Instance()->GetTextValue(key); }

  // The last content opening recorded.
  std::shared_ptr<vta::VTOpenContent> Opened() const {
    // Gives null when nothing was opened, so callers assert on the result before they look into
    // it.
    auto openings = recorder.Of<vta::VTOpenContent>();
    return openings.empty() ? nullptr : openings.back();
  }

  vta::test::ActionRecorder recorder;
};

// ---- reason to register ----------------------------------------------------------------------------------

TEST_F(ParentalAreaTest, ThePromptShowsItsTextsOnceAndTheCloseButtonTakesItAway) {
  ReasonRegisterRenderer* prompt = ReasonRegisterRenderer::Instance();
  ASSERT_NE(prompt, nullptr);
  // The reference turns false once the object is destroyed, while the raw pointer would dangle.
  // The end of this test checks only the reference for that reason.
  engine::Ref<ReasonRegisterRenderer> ref(prompt);
  TickFrames(1);
  // Creating the instance does not show it: after its first frame the canvas is still off.
  EXPECT_FALSE(prompt->m_Canvas->Enabled());
  prompt->Show(5);
  EXPECT_TRUE(prompt->m_Canvas->Enabled());
  // The argument of Show ends up as the plane distance of the canvas.
  EXPECT_FLOAT_EQ(prompt->m_Canvas->planeDistance, 5.0f);
  // No frame has run since Show, so the state is still the transitional one although the canvas is
  // already on.
  EXPECT_EQ(prompt->m_State, ReasonRegisterRenderer::ActivationStatus::Activating);
  EXPECT_EQ(prompt->m_RewardText->text, TextOf("REGISTER_REWARD_INFO"));
  EXPECT_EQ(prompt->m_RegisterText->text, TextOf("rtr_register_now"));
  // The title is checked loosely: it must have been filled in and must not be the bare key, but no
  // particular text is required.
  EXPECT_FALSE(prompt->m_TitleText->text.empty());
  EXPECT_NE(prompt->m_TitleText->text, "rtr_title");

  // A second Show while the first is still activating must not dispatch a second open.
  prompt->Show(5);
  EXPECT_EQ(PromptActions(recorder), (std::vector<std::string>{"open"}));

  // Both presses fall in the same frame. The first starts the closing and the second has to be
  // ignored, which leaves a single cancel in the list.
  prompt->m_CloseButton->Press();
  prompt->m_CloseButton->Press();
  EXPECT_EQ(PromptActions(recorder), (std::vector<std::string>{"open", "cancel"}));
  // Closing takes about a second. At 0.9 s the prompt must still exist with its canvas on; at 0.9
  // + 0.2 = 1.1 s the object must be gone.
  TickSeconds(0.9f);
  ASSERT_TRUE(ref);
  EXPECT_TRUE(prompt->m_Canvas->Enabled());
  TickSeconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(ParentalAreaTest, RegisterHidesThePromptAndThePassedGateOpensTheDashboard) {
  // Has to be in place before the gate is passed, because opening an unregistered dashboard
  // throws.
  RegisterDashboard();
  ReasonRegisterRenderer* prompt = ReasonRegisterRenderer::Instance();
  engine::Ref<ReasonRegisterRenderer> ref(prompt);
  TickFrames(1);
  prompt->Show(5);
  prompt->m_RegisterButton->Press();
  // The press raises the gate at once, with no frame in between.
  ASSERT_TRUE(ParentGate::Active());
  // The same 1.1 s that destroys a closed prompt only hides one left through the register button:
  // the object survives and just its canvas is off.
  TickSeconds(1.1f);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(prompt->m_Canvas->Enabled());

  ParentGate* gate = ParentGate::Instance();
  // Loops over a copy, so the iteration stays valid even if a tap changes the gate's own list.
  for (int n : std::vector<int>(gate->m_GeneratedNumbers)) {
    // The gate's buttons are named after their digit, so a generated 4 is looked up as
    // Gate/Buttons/Button4.
    auto* button = gate->m_Root->GetTransform().Find("Gate/Buttons/Button" + std::to_string(n));
    ASSERT_NE(button, nullptr);
    // Tapping at the screen position sends the press through the input path, so a button that is
    // covered or misplaced would fail the test. A direct Press would not notice.
    vta::test::TapAt(vta::test::ScreenPointOf(button->Object()));
  }
  TickFrames(2);
  // The order is part of the check: the acceptance has to be dispatched before the content
  // opening.
  EXPECT_EQ(PromptActions(recorder), (std::vector<std::string>{"open", "accept", "content"}));
  ASSERT_TRUE(Opened() && Opened()->Content);
  EXPECT_EQ(Opened()->Content->ContentType, vta::ContentType::UserDashboard);
  EXPECT_EQ(Opened()->SceneName, "UserDashboardScene");
  // The cast throws std::bad_any_cast unless the payload holds exactly a std::string, so this line
  // checks the type as well as the value.
  EXPECT_EQ(std::any_cast<std::string>(Opened()->Content->Payload), "");

  // The instance stays, hidden, and is not shown again in this scene.
  ASSERT_TRUE(ref);
  prompt->Show(5);
  EXPECT_FALSE(prompt->m_Canvas->Enabled());
  // Still the three actions from above, so the refused Show did not dispatch another open.
  EXPECT_EQ(PromptActions(recorder).size(), 3u);
}

TEST_F(ParentalAreaTest, ACancelledGateAfterRegisterLeavesThePromptHiddenAndReportsOnlyTheFailure) {
  ReasonRegisterRenderer* prompt = ReasonRegisterRenderer::Instance();
  engine::Ref<ReasonRegisterRenderer> ref(prompt);
  TickFrames(1);
  prompt->Show(5);
  // Drops the open from Show, so the list below holds only what the register road and the gate
  // add.
  recorder.Clear();
  // Calls the handler directly instead of pressing the button; the press itself is covered by the
  // test before.
  prompt->GoToRegisterScreen();
  ParentGate::Instance()->Cancel();
  TickSeconds(1.1f);
  // Cancelling the gate counts as a failed registration. The cancel action belongs to the prompt's
  // close button and must not appear here.
  EXPECT_EQ(PromptActions(recorder), (std::vector<std::string>{"fail"}));
  EXPECT_FALSE(ParentGate::Active());
  ASSERT_TRUE(ref);
  EXPECT_FALSE(prompt->m_Canvas->Enabled());
}

TEST_F(ParentalAreaTest, TheDashboardOpensWithItsAddressAndOnlyWhenReady) {
  // This manager exists but has no content registered, which is the state the exception below
  // reports.
  engine::SceneObject::Create("ContentManager")->AddComponent<vta::ContentManager>();
  // A try block instead of EXPECT_THROW, because the message is compared too. ADD_FAILURE catches
  // the case in which nothing is thrown.
  try {
    vta::ContentManager::OpenParentalDashboard("https://dash.example/");
    ADD_FAILURE() << "an unregistered dashboard opened";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "UserDashboard Bundle was not properly initialized: Unavailable");
  }
  EXPECT_TRUE(PromptActions(recorder).empty());
  // Removed at once, so that the manager RegisterDashboard creates next is the only one under that
  // name.
  engine::DestroyImmediate(engine::Find("ContentManager"));

  RegisterDashboard();
  vta::ContentManager::OpenParentalDashboard("https://dash.example/register?x=1");
  ASSERT_TRUE(Opened() && Opened()->Content);
  // The address travels as the payload unchanged, including its query part.
  EXPECT_EQ(std::any_cast<std::string>(Opened()->Content->Payload), "https://dash.example/register?x=1");
}

TEST_F(ParentalAreaTest, AHiddenPromptIsNotShownAgain) {
  ReasonRegisterRenderer* prompt = ReasonRegisterRenderer::Instance();
  TickFrames(1);
  // Hiding a prompt that was never shown is enough to use it up: the later Show neither enables
  // the canvas nor dispatches an open.
  prompt->Hide();
  TickSeconds(1.1f);
  prompt->Show(5);
  EXPECT_FALSE(prompt->m_Canvas->Enabled());
  EXPECT_TRUE(PromptActions(recorder).empty());
}

// ---- keyboard lift -------------------------------------------------------------------------------------

class KeyboardLiftTest : public ParentalAreaTest {
 protected:
  void SetUp() override {
    ParentalAreaTest::SetUp();
    canvas = engine::DefaultControls::CreateCanvas("Form canvas");
    // The height of 600 enters the expected lift in the first test below, so the two numbers have
    // to change together.
    form = engine::DefaultControls::CreateRect("Form", &canvas->GetTransform(), {800, 600});
    slider = canvas->Object().AddComponent<vta::InputScreenSlider>();
    // The slider remembers the canvas passed here, and only a Disable with that same canvas
    // switches it off again.
    slider->Enable(form, canvas);
    canvas->UpdateLayout();
  }
  void TearDown() override {
    // The keyboard's visibility is static and would otherwise carry over into the next test.
    engine::TouchScreenKeyboard::SetVisible(false);
    ParentalAreaTest::TearDown();
  }
  // A field whose centre is `fromBottom` pixels above the bottom of the screen.
  engine::InputField* FieldAt(const std::string& name, float fromBottom) {
    // Turns a distance from the screen's bottom into an offset from its centre. On a screen 1000
    // high, a field at 100 gets y = 100 - 500 = -400.
    const float y = fromBottom - engine::Screen::Height() / 2.0f;
    auto* rect = engine::DefaultControls::CreateRect(name, form, {300, 40}, {0, y});
    auto* field = rect->Object().AddComponent<engine::InputField>();
    canvas->UpdateLayout();
    return field;
  }
  void FocusOn(engine::InputField* field) {
    // A null field clears the selection, which is how the tests take the focus away.
    engine::EventSystem::Current()->SetSelectedGameObject(field ? &field->Object() : nullptr);
  }
  engine::Canvas* canvas = nullptr;
  engine::RectTransform* form = nullptr;
  vta::InputScreenSlider* slider = nullptr;
};

TEST_F(KeyboardLiftTest, TheFormRisesOnlyWhenTheFocusedFieldWouldBeCovered) {
  const float screenHeight = static_cast<float>(engine::Screen::Height());
  const float keyboard = vta::InputScreenSlider::GetKeyboardHeight();
  // The keyboard is taken as 67 percent of the screen height, for example 670 on a screen 1000
  // high.
  EXPECT_FLOAT_EQ(keyboard, screenHeight * 0.67f);

  // Well above the keyboard: free space below the field (with its margin) exceeds the keyboard height.
  engine::InputField* high = FieldAt("High", keyboard + 100);
  engine::InputField* low = FieldAt("Low", 100);
  // Taken before anything has the focus; the unmoved form and the returned form are both compared
  // with it.
  const float restY = form->LocalPosition().y;
  FocusOn(high);
  engine::TouchScreenKeyboard::SetVisible(true);
  TickSeconds(1.0f);
  EXPECT_FLOAT_EQ(form->LocalPosition().y, restY);

  // Low on the screen: lifted by the covered share of the screen, taken of the form's height.
  FocusOn(low);
  TickSeconds(1.0f);
  // Reduces to 65 on any screen: the field is 40 high and centred at 100, so its lower edge is at
  // 80, and the margin of 15 comes off that.
  const float freeSpace = screenHeight - (screenHeight - 100 + 15 + 20);
  // Both heights become percentages of the screen, and their difference is applied to the form's
  // 600 units. On a screen 1000 high that is (67 - 6.5) * 6 = 363.
  const float expected = (keyboard / screenHeight * 100 - freeSpace / screenHeight * 100) * (600.0f / 100);
  EXPECT_NEAR(form->LocalPosition().y, expected, 0.5f);

  // Keyboard gone, nothing focused again: back down after half a second and the return move.
  FocusOn(nullptr);
  engine::TouchScreenKeyboard::SetVisible(false);
  // At 0.4 s the half-second wait is still running, so the form must not have moved yet. The
  // further 0.7 s cover the rest of the wait and the way back.
  TickSeconds(0.4f);
  EXPECT_NEAR(form->LocalPosition().y, expected, 0.5f);
  TickSeconds(0.7f);
  EXPECT_NEAR(form->LocalPosition().y, restY, 0.5f);
}

TEST_F(KeyboardLiftTest, DisableOnlyStopsForTheCanvasItWasEnabledFor) {
  engine::Canvas* other = engine::DefaultControls::CreateCanvas("Other");
  // A Disable that names another canvas is ignored, so one form cannot switch off the lift of
  // another.
  slider->Disable(other);
  EXPECT_TRUE(slider->Enabled());
  slider->Disable(canvas);
  EXPECT_FALSE(slider->Enabled());
  // The same field position that lifts the form in the test above must leave it at rest once the
  // slider is disabled.
  engine::InputField* low = FieldAt("Low", 100);
  const float restY = form->LocalPosition().y;
  FocusOn(low);
  engine::TouchScreenKeyboard::SetVisible(true);
  TickSeconds(1.0f);
  EXPECT_FLOAT_EQ(form->LocalPosition().y, restY);
}

// ---- older number check --------------------------------------------------------------------------------

TEST_F(ParentalAreaTest, TheOlderCheckPassesOnlyOnTheDigitsInOrderAndKeepsItsNumbersAfterAMiss) {
  auto* canvas = engine::DefaultControls::CreateCanvas("Check canvas");
  auto* control = canvas->Object().AddComponent<vta::ParentalControl>();
  control->confirmationText = engine::DefaultControls::CreateText("Sentence", &canvas->GetTransform(), "");
  control->numbersParent = engine::DefaultControls::CreateRect("Numbers", &canvas->GetTransform(), {300, 60});
  engine::InputField* fields[3];
  for (int i = 0; i < 3; ++i) {
    auto* rect = engine::DefaultControls::CreateRect("Field" + std::to_string(i), control->numbersParent.Get(), {60, 60});
    fields[i] = rect->Object().AddComponent<engine::InputField>();
    // One digit fills a field, and the expectations below show a filled field handing the focus to
    // the next.
    fields[i]->characterLimit = 1;
  }
  control->randomNumber1InputField = fields[0];
  control->randomNumber2InputField = fields[1];
  control->randomNumber3InputField = fields[2];
  // A fixed seed makes the drawn numbers the same in each run.
  engine::Random::InitState(5);
  engine::TaskHandle task = control->StartCoroutine(control->Validate());
  // One frame is enough for the coroutine to have drawn its numbers, written the sentence and
  // focused the first field.
  TickFrames(1);

  // The drawn digits run from 1 to 8, although the number words reach nine.
  for (int n : {control->randomNumber1, control->randomNumber2, control->randomNumber3}) {
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 8);
  }
  // The sentence names the digits as words, in the order in which the fields expect them.
  EXPECT_EQ(control->confirmationText->text,
            vta::TextElementExt::Format(TextOf("PARENTAL_GATE_TEXT"),
                                        {vta::ParentalControl::NumberWord(control->randomNumber1),
                                         vta::ParentalControl::NumberWord(control->randomNumber2),
                                         vta::ParentalControl::NumberWord(control->randomNumber3)}));
  EXPECT_TRUE(fields[0]->IsFocused());

  // Copied before the first attempt, to show afterwards that a miss does not draw new numbers.
  const int numbers[3] = {control->randomNumber1, control->randomNumber2, control->randomNumber3};
  // Right digits in the wrong order (or a wrong one) fail, clear the fields and refocus the first.
  fields[0]->SetText(std::to_string(numbers[0] % 9 + 1));
  EXPECT_TRUE(fields[1]->IsFocused());
  fields[1]->SetText(std::to_string(numbers[1]));
  EXPECT_TRUE(fields[2]->IsFocused());
  // Filling the third field sets off the comparison; there is no separate confirm step.
  fields[2]->SetText(std::to_string(numbers[2]));
  TickFrames(1);
  EXPECT_FALSE(control->ValidationComplete());
  for (auto* f : fields) EXPECT_EQ(f->GetText(), "");
  EXPECT_EQ(control->randomNumber1, numbers[0]);
  EXPECT_EQ(engine::EventSystem::Current()->CurrentSelectedGameObject(), &fields[0]->Object());

  // The retry uses the digits saved before the miss, so passing also proves that the second and
  // third number were kept.
  for (int i = 0; i < 3; ++i) fields[i]->SetText(std::to_string(numbers[i]));
  EXPECT_TRUE(control->ValidationComplete());
  for (auto* f : fields) {
    EXPECT_EQ(f->GetText(), "");
    // Unlike a miss, a pass leaves no field focused.
    EXPECT_FALSE(f->IsFocused());
  }
  // The result is known at once, but the coroutine needs another frame to notice it and end.
  TickFrames(1);
  EXPECT_FALSE(task.IsRunning());
}

TEST_F(ParentalAreaTest, TheOlderChecksNumberWordsCoverOneToNineOnly) {
  // Values just outside the range give an empty word rather than an error.
  EXPECT_EQ(vta::ParentalControl::NumberWord(0), "");
  EXPECT_EQ(vta::ParentalControl::NumberWord(10), "");
  EXPECT_EQ(vta::ParentalControl::NumberWord(9), TextOf("PARENTAL_GATE_NUMBER_NINE"));
  EXPECT_EQ(vta::ParentalControl::NumberWord(1), TextOf("PARENTAL_GATE_NUMBER_ONE"));
}

}  // namespace
