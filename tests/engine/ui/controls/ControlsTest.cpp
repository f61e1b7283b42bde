// Toggles, sliders, scroll views and text fields driven by taps, drags and typing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/BackKey.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

using namespace engine;
namespace ui = engine::DefaultControls;

namespace {

// Drives the controls as a user would, with taps, drags and keys sent through the input layer, and
// checks their values, their visuals and the events they raise. The fixture supplies a 1000 by
// 1000 canvas, so an object placed at (0, 0) has its centre at pixel (500, 500), and an event
// system that delivers the input. Most tests tick one frame after building a control, so that it
// has started before the first press. A second fixture adds a text field on top of the first, and
// the last tests check which button the back key chooses.
class ControlsTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetResolution(1000, 1000);
    canvas = ui::CreateCanvas("Canvas");
    vta::test::EnsureEventSystem();
  }
  Transform* Root() { return &canvas->GetTransform(); }

  // Builds a background that takes the taps, with a check mark as its child. A null group leaves
  // the toggle on its own.
  Toggle* MakeToggle(const std::string& name, Vector2 at, ToggleGroup* group) {
    Image* bg = ui::CreateImage(name, Root(), {50, 50}, at);
    Image* check = ui::CreateImage("Check", &bg->GetTransform(), {30, 30});
    auto* t = bg->Object().AddComponent<Toggle>();
    t->graphic = check;
    // Without a fade the check mark's alpha is already 0 or 1 when the tests read it after a tap.
    t->toggleTransition = Toggle::ToggleTransition::None;
    t->SetGroup(group);
    return t;
  }

  Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
  auto* group = SceneObject::Create("Group")->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", {-100, 0}, group);
  Toggle* b = MakeToggle("B", {0, 0}, group);
  Toggle* c = MakeToggle("C", {100, 0}, group);
  // The listeners hold this list by reference and add the toggle's name with a plus or a minus, so
  // it shows the order of the events as well as their number.
  std::vector<std::string> changes;
  for (Toggle* t : {a, b, c})
    t->onValueChanged.AddListener([&changes, t](bool on) { changes.push_back(t->Object().Name() + (on ? "+" : "-")); });
  TickFrames(1);  // the group's start turns the first one on
  EXPECT_TRUE(a->IsOn());
  // Drops what the start-up reported, so that the next comparison sees the tap alone.
  changes.clear();

  vta::test::Tap("Canvas/B");
  EXPECT_FALSE(a->IsOn());
  EXPECT_TRUE(b->IsOn());
  // The toggle that was on is switched off first, and the tapped one reports after it.
  EXPECT_EQ(changes, (std::vector<std::string>{"A-", "B+"}));
  EXPECT_FLOAT_EQ(b->graphic->RendererColor().a, 1.0f);
  EXPECT_FLOAT_EQ(a->graphic->RendererColor().a, 0.0f);

  vta::test::Tap("Canvas/B");  // the one that is on stays on
  EXPECT_TRUE(b->IsOn());
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});

  // With this set, a tap on the toggle that is on may leave the whole group off.
  group->allowSwitchOff = true;
  vta::test::Tap("Canvas/B");
  EXPECT_FALSE(group->AnyTogglesOn());

  // Turns C on without an event. A and B are off already, so switching the group off reports C
  // alone.
  c->SetIsOnWithoutNotify(true);
  changes.clear();
  group->SetAllTogglesOff();
  EXPECT_EQ(changes, (std::vector<std::string>{"C-"}));
}

TEST_F(ControlsTest, ToggleOutsideAGroupFlipsOnEachTap) {
  Toggle* t = MakeToggle("Solo", {0, 0}, nullptr);
  TickFrames(1);
  vta::test::Tap("Canvas/Solo");
  EXPECT_TRUE(t->IsOn());
  vta::test::Tap("Canvas/Solo/Check");  // the check mark passes the tap to its toggle
  EXPECT_FALSE(t->IsOn());
  // A tap no longer changes the value, which stays off from the tap before.
  t->SetInteractable(false);
  vta::test::Tap("Canvas/Solo");
  EXPECT_FALSE(t->IsOn());
}

TEST_F(ControlsTest, SliderFollowsThePressAndDragAndRoundsWholeNumbers) {
  Image* bg = ui::CreateImage("Slider", Root(), {400, 40});  // x from 300 to 700
  RectTransform* fillArea = ui::CreateRect("Fill Area", &bg->GetTransform(), {0, 0});
  // The fill area matches the slider's full width, so the fill's right anchor equals the share of
  // the value: 0.25 for 2.5 out of 10.
  fillArea->Stretch();
  Image* fill = ui::CreateImage("Fill", fillArea, {0, 0});
  auto* slider = bg->Object().AddComponent<Slider>();
  slider->fillRect = static_cast<RectTransform*>(&fill->GetTransform());
  slider->minValue = 0;
  slider->maxValue = 10;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  TickFrames(1);

  // (400 - 300) / 400 = 0.25 of the bar, times the range of 10, gives 2.5.
  vta::test::TapAt({400, 500});
  EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
  EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, 0.25f);

  slider->wholeNumbers = true;
  vta::test::Drag({400, 500}, {900, 500}, 3);  // past the end: clamped
  EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
  vta::test::TapAt({562, 500});  // 6.55 rounds to 7
  EXPECT_FLOAT_EQ(slider->Value(), 7.0f);

  // The share is now counted from the right edge, so x = 400 stands for 1 - 0.25 = 0.75 of the
  // range.
  slider->direction = Slider::Direction::RightToLeft;
  vta::test::TapAt({400, 500});
  EXPECT_FLOAT_EQ(slider->Value(), 8.0f);  // 7.5 rounds half away from zero
  EXPECT_FLOAT_EQ(values.back(), 8.0f);

  // Clamped to the minimum like any other value, but no event is raised, so the last value
  // reported stays 8.
  slider->SetValueWithoutNotify(-3);
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
  EXPECT_FLOAT_EQ(values.back(), 8.0f);
}

TEST_F(ControlsTest, JoystickGivesItsAxesWithinTheUnitCircleWhilePressed) {
  Image* pad = ui::CreateImage("Pad", Root(), {200, 200});  // centred at 500,500
  Image* knob = ui::CreateImage("Knob", &pad->GetTransform(), {50, 50});
  auto* joystick = pad->Object().AddComponent<engine::Joystick>();
  joystick->handle = static_cast<RectTransform*>(&knob->GetTransform());
  TickFrames(1);
  vta::test::PressAt({550, 500});
  EXPECT_TRUE(joystick->Pressed());
  // Half the pad's width, 100, is the full deflection: (550 - 500) / 100 = 0.5.
  EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-4f);
  EXPECT_NEAR(joystick->Vertical(), 0.0f, 1e-4f);
  vta::test::MoveTo({800, 800}, 2);  // far outside: held on the circle
  // The raw offset would be (3, 3). It is cut to length 1 with its direction kept, so both axes
  // come to about 0.707.
  EXPECT_NEAR(joystick->Direction().Magnitude(), 1.0f, 1e-4f);
  EXPECT_NEAR(joystick->Horizontal(), joystick->Vertical(), 1e-4f);
  // The knob is drawn at the cut position, about 70.7 from the centre, and not under the finger.
  EXPECT_NEAR(knob->GetComponent<RectTransform>()->AnchoredPosition().x, 100 * joystick->Horizontal(), 1e-3f);
  vta::test::Release();
  EXPECT_FALSE(joystick->Pressed());
  EXPECT_EQ(joystick->Direction(), Vector2::Zero());
}

TEST_F(ControlsTest, ScrollViewDragsContentWithinItsViewportAndReportsTheNormalisedPosition) {
  Image* view = ui::CreateImage("Scroll View", Root(), {200, 200});  // 400..600 on both axes
  view->Object().AddComponent<RectMask2D>();
  auto* scroll = view->Object().AddComponent<ScrollRect>();
  RectTransform* content = ui::CreateRect("Content", &view->GetTransform(), {200, 1000});
  content->SetAnchors({0, 1}, {1, 1});
  // With anchors and pivot on the top edge, the anchored y is the distance scrolled: 0 at the top
  // and 1000 - 200 = 800 at the bottom.
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 1000});
  content->SetAnchoredPosition({0, 0});
  Image* far = ui::CreateImage("Far", content, {50, 50}, {0, -900});  // far below the view
  scroll->content = content;
  scroll->horizontal = false;
  // Clamping and no inertia make the position depend on the drag alone, so exact values can be
  // expected.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  std::vector<Vector2> reported;
  scroll->onValueChanged.AddListener([&](Vector2 p) { reported.push_back(p); });
  TickFrames(1);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4);  // at the top

  // The masked item below the view cannot be tapped.
  EXPECT_NE(EventSystem::Current()->ObjectAt(vta::test::ScreenPointOf(far->Object())), &far->Object());

  // Four steps of 40 up: the drag starts with the first step, so the content follows the other three.
  vta::test::Drag({500, 420}, {500, 580}, 4);
  EXPECT_NEAR(content->AnchoredPosition().y, 120, 1e-2);
  // The normalised position counts down from 1 at the top: 1 - 120 / 800 = 0.85.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 120.0f / 800.0f, 1e-3);
  ASSERT_FALSE(reported.empty());
  EXPECT_NEAR(reported.back().y, scroll->VerticalNormalizedPosition(), 1e-3);

  // The steps are 142.5 and three of the four count, so one drag adds 427.5. From 120 it takes
  // both drags to get beyond 800.
  vta::test::Drag({500, 420}, {500, 990}, 4);  // far past the end: clamped
  vta::test::Drag({500, 420}, {500, 990}, 4);
  EXPECT_NEAR(content->AnchoredPosition().y, 800, 1e-2);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4);

  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->AnchoredPosition().y, 400, 1e-2);
}

TEST_F(ControlsTest, ScrollViewKeepsGlidingWithInertiaAndSpringsBackWhenElastic) {
  Image* view = ui::CreateImage("Scroll View", Root(), {200, 200});
  // Movement type and inertia are left at their defaults, which this test relies on for the
  // gliding and the spring.
  auto* scroll = view->Object().AddComponent<ScrollRect>();
  RectTransform* content = ui::CreateRect("Content", &view->GetTransform(), {200, 1000});
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 1000});
  scroll->content = content;
  scroll->horizontal = false;
  TickFrames(1);

  vta::test::Drag({500, 420}, {500, 560}, 2);
  // The position at the moment of release; further movement comes from the scroll view itself.
  float released = content->AnchoredPosition().y;
  EXPECT_GT(scroll->Velocity().y, 0);
  TickFrames(10);
  EXPECT_GT(content->AnchoredPosition().y, released);

  // Pulled past the top, the elastic content comes back to it.
  scroll->StopMovement();
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
  vta::test::PressAt({500, 580});
  // This first move starts the drag. The pull is then measured from here: 560 - 400 = 160
  // downwards.
  vta::test::MoveTo({500, 560});
  vta::test::MoveTo({500, 400}, 4);
  // Pulled 160 past the top, it follows less than the finger (rubber band).
  EXPECT_LT(content->AnchoredPosition().y, -10);
  EXPECT_GT(content->AnchoredPosition().y, -160);
  vta::test::Release();
  // Gives the spring time to settle; the tolerance below allows for a small remainder.
  TickSeconds(2);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5);
}

class InputFieldTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Image* bg = ui::CreateImage("Field", Root(), {300, 40}, {0, 100});
    field = bg->Object().AddComponent<InputField>();
    field->textComponent = ui::CreateText("Text", &bg->GetTransform(), "");
    field->placeholder = ui::CreateText("Placeholder", &bg->GetTransform(), "Name...");
    // The labels let taps through, so that they reach the background carrying the input field.
    field->textComponent->raycastTarget = false;
    field->placeholder->raycastTarget = false;
    // Keeps each finished text in order, so a test can check both how often editing ended and with
    // what.
    field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    TickFrames(1);
  }
  void Type(const std::string& s) {
    Input::TypeText(s);
    TickFrames(1);
  }
  // Presses and releases before any frame runs, so one call stands for a single keystroke, and
  // then gives the field two frames to act on it.
  void Key(KeyCode k) {
    Input::PressKey(k);
    Input::ReleaseKey(k);
    TickFrames(2);
  }
  InputField* field = nullptr;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TappingFocusesTypingEditsAndReturnEnds) {
  Type("ignored");  // not focused yet
  EXPECT_EQ(field->GetText(), "");
  EXPECT_TRUE(field->placeholder->Enabled());
  vta::test::Tap("Canvas/Field");
  ASSERT_TRUE(field->IsFocused());
  Type("Dana");
  EXPECT_EQ(field->GetText(), "Dana");
  EXPECT_EQ(field->textComponent->text, "Dana");
  EXPECT_FALSE(field->placeholder->Enabled());
  Key(KeyCode::Backspace);
  Type("\xC3\xA9!");  // e with acute accent, two bytes
  Key(KeyCode::Backspace);
  Key(KeyCode::Backspace);  // removes the whole accented letter
  EXPECT_EQ(field->GetText(), "Dan");
  // Return ends the edit, reports the text once and takes the focus away, so the typing after it
  // is ignored.
  Key(KeyCode::Return);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"Dan"});
  Type("x");
  EXPECT_EQ(field->GetText(), "Dan");
}

TEST_F(InputFieldTest, ATapPutsTheCaretInTheGapBetweenTheDrawnLetters) {
  field->SetText("Hllo");
  Text& label = *field->textComponent;
  // Lays out and sizes the label before its mesh is built and measured.
  Canvas::ForceUpdateCanvases();
  // Just right of the drawn 'H' (the right edge of its glyph quad), halfway up the line.
  VertexHelper mesh;
  GraphicMesh::Build(label, mesh);
  const int quad = label.CharacterQuad(0);
  ASSERT_GE(quad, 0);
  float right = -1e9f, bottom = 1e9f, top = -1e9f;
  // A glyph has four vertices in the mesh, starting at four times its quad number. Their extremes
  // give its right edge and its height.
  for (int v = quad * 4; v < quad * 4 + 4; ++v) {
    const Vector3 p = mesh.Vertices()[static_cast<size_t>(v)].position;
    right = std::max(right, p.x), bottom = std::min(bottom, p.y), top = std::max(top, p.y);
  }
  // Mesh points are local to the label. Adding the screen centre less the rectangle's own centre
  // turns them into screen points.
  const Vector2 shift = RectTransformUtility::ScreenCenter(*label.GetRectTransform(), nullptr) -
                        label.GetRectTransform()->GetRect().Center();
  const Vector2 gap = Vector2(right + 1, (bottom + top) / 2) + shift;
  vta::test::TapAt(gap);
  ASSERT_TRUE(field->IsFocused());
  // The caret counts characters, so 1 is the gap after the H. Typing there moves it to 2, two
  // backspaces remove the e and the H, and the caret is then at the start, where "Ja" goes in.
  EXPECT_EQ(field->CaretPosition(), 1);
  Type("e");
  EXPECT_EQ(field->GetText(), "Hello");
  Key(KeyCode::Backspace);
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->GetText(), "llo") << "backspace deletes before the caret";
  Type("Ja");
  EXPECT_EQ(field->GetText(), "Jallo");
}

TEST_F(InputFieldTest, EscapeRestoresTheTextAndTappingElsewhereEndsTheEdit) {
  field->SetText("Kim");
  vta::test::Tap("Canvas/Field");
  Type("berly");
  Key(KeyCode::Escape);
  // Escape brings back the text the field had when the edit began, and the end of the edit reports
  // that text and not the typed one.
  EXPECT_EQ(field->GetText(), "Kim");
  EXPECT_TRUE(field->WasCanceled());
  EXPECT_EQ(ended, std::vector<std::string>{"Kim"});

  vta::test::Tap("Canvas/Field");
  Type("my");
  // A point near the screen's corner, well outside the field, which covers 350 to 650 across and
  // 580 to 620 up. Losing the focus this way keeps the typed text.
  vta::test::TapAt({10, 10});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended.back(), "Kimmy");
}

TEST_F(InputFieldTest, ContentTypeAndLimitFilterWhatIsTyped) {
  struct Case {
    const char* name;
    InputField::ContentType type;
    // Counted in characters and not bytes; 0 means no limit.
    int limit;
    const char* typed;
    const char* expected;
    const char* shown;
  };
  // Characters that do not fit are dropped one by one while the rest go in. "-12a-3" loses the
  // letter and the second minus, "3.1.4" its second point, and the e-mail text its space, second @
  // and doubled dot. Name also changes letters: it capitalises each word, lowers the rest and
  // keeps one space.
  const Case cases[] = {
      {"integer", InputField::ContentType::IntegerNumber, 0, "-12a-3", "-123", "-123"},
      {"decimal", InputField::ContentType::DecimalNumber, 0, "3.1.4", "3.14", "3.14"},
      {"pin, masked", InputField::ContentType::Pin, 4, "12a345", "1234", "****"},
      {"alphanumeric", InputField::ContentType::Alphanumeric, 0, "ab-c 1", "abc1", "abc1"},
      {"name, capitalised", InputField::ContentType::Name, 0, "anna  MARIA", "Anna Maria", "Anna Maria"},
      {"email", InputField::ContentType::EmailAddress, 0, "a b@c@d..e", "ab@cd.e", "ab@cd.e"},
      {"limit counts characters", InputField::ContentType::Standard, 3, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the field before the type and the limit change, so no text of the last case remains.
    field->SetText("");
    field->contentType = c.type;
    field->characterLimit = c.limit;
    vta::test::Tap("Canvas/Field");
    Type(c.typed);
    EXPECT_EQ(field->GetText(), c.expected);
    // The label shows one asterisk for each character of a pin, while GetText returns the digits
    // themselves.
    EXPECT_EQ(field->textComponent->text, c.shown);
    // Ends the edit, so that the next case's tap gives the field a new focus.
    field->DeactivateInputField();
    // Text set from code obeys the same rules.
    field->SetText(c.typed);
    EXPECT_EQ(field->GetText(), c.expected);
  }
}

}  // namespace

namespace {

// The back key presses a button that a tap could reach, once per press; a dialog over the button keeps
// the key from it.
TEST_F(ControlsTest, TheBackKeyPressesAReachableButtonOnce) {
  Button* close = ui::CreateButton("Close", Root(), {100, 100}, {-300, 300}, "X");
  close->Object().AddComponent<BackKey>();
  Button* other = ui::CreateButton("Other", Root(), {100, 100}, {300, 300}, "Y");
  other->Object().AddComponent<BackKey>();
  int closes = 0, others = 0;
  close->onClick.AddListener([&] { ++closes; });
  other->onClick.AddListener([&] { ++others; });
  // The release and its frame are part of the helper; without them the next call would find the
  // key still held and make no new press.
  auto back = [&] {
    Input::PressKey(KeyCode::Escape);
    TickFrames(1);
    Input::ReleaseKey(KeyCode::Escape);
    TickFrames(1);
  };
  back();
  EXPECT_EQ(closes + others, 1);  // one press, one button

  // Made last under the same parent, so it lies over both buttons and a tap would hit it and not
  // them.
  Image* dialog = ui::CreateImage("Dialog", Root(), {1000, 1000});  // covers both
  closes = others = 0;
  back();
  EXPECT_EQ(closes + others, 0);
  dialog->Object().SetActive(false);
  back();
  EXPECT_EQ(closes + others, 1);
}

// Of the buttons a tap would reach, the back key presses the one on the highest canvas, and of those the
// one shown last: a panel opened over a screen closes before the screen, whatever order they were made in.
TEST_F(ControlsTest, TheBackKeyPressesTheInnermostReachableButton) {
  Image* panel = ui::CreateImage("Panel", Root(), {400, 400}, {200, -200});
  Button* panelClose = ui::CreateButton("PanelClose", &panel->GetTransform(), {80, 80}, {150, 150}, "X");
  panelClose->Object().AddComponent<BackKey>();
  // Hidden from the start, so the panel's button is made before the screen's but shown after it.
  panel->Object().SetActive(false);
  Button* screenClose = ui::CreateButton("ScreenClose", Root(), {100, 100}, {-400, 400}, "X");
  screenClose->Object().AddComponent<BackKey>();
  // The second argument puts this canvas above the first one.
  Canvas* over = ui::CreateCanvas("Over", 5);
  Button* dialogClose = ui::CreateButton("DialogClose", &over->GetTransform(), {100, 100}, {0, 0}, "X");
  dialogClose->Object().AddComponent<BackKey>();
  dialogClose->Object().SetActive(false);
  std::string pressed;
  // The first entry spells out the pair, which lets the type of the other two be deduced. The name
  // is copied into the listener through its own capture, as C++17 does not let a lambda capture a
  // structured binding directly.
  for (auto [button, name] : {std::pair{panelClose, "panel"}, {screenClose, "screen"}, {dialogClose, "dialog"}})
    button->onClick.AddListener([&pressed, name = name] { pressed += std::string(pressed.empty() ? "" : " ") + name; });
  // Returns the names pressed by one keystroke. They are joined with spaces, so a second button
  // reacting to the same key would make the comparison fail.
  auto back = [&] {
    pressed.clear();
    Input::PressKey(KeyCode::Escape);
    TickFrames(1);
    Input::ReleaseKey(KeyCode::Escape);
    TickFrames(1);
    return pressed;
  };
  EXPECT_EQ(back(), "screen");
  panel->Object().SetActive(true);
  // Both buttons can be reached, as they do not overlap. The panel's was shown last and wins,
  // though it was made first.
  EXPECT_EQ(back(), "panel");
  dialogClose->Object().SetActive(true);  // on a higher canvas, though the panel's was shown later once more
  panel->Object().SetActive(false);
  panel->Object().SetActive(true);
  // The height of the canvas is compared before the time of showing, so the panel's later showing
  // does not help it.
  EXPECT_EQ(back(), "dialog");
  dialogClose->Object().SetActive(false);
  panelClose->SetInteractable(false);  // a button that takes no press is passed over
  EXPECT_EQ(back(), "screen");
}

}  // namespace
