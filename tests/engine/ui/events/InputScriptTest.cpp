// Input scripts: what a line may say, and a script played as the engine's input source taps a button by
// its path once the button is there, drags between points, presses keys and gives up on an object that
// never comes.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneObject.h"
#include "engine/device/system/Application.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/InputScript.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace ui = engine::DefaultControls;

TEST(InputScriptParseTest, MalformedLinesAreRefusedWithTheirLineNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tap", "line 1: wrong number of arguments"},
      {"# fine\n@x tap A", "line 2: bad stamp"},
      {"@1.5 tap A", "whole number"},
      {"@-3 tap A", "bad stamp"},
      {"@1e300 tap A", "bad stamp"},
      {"+1e300s tap A", "bad stamp"},
      {"tap 1e300,2", "bad point"},
      {"key Nope", "unknown key"},
      {"drag 1,2", "wrong number"},
      {"drag 1,2 3,4 0", "bad frame count"},
      {"tap 1,y", "bad point"},
      {"jump A", "unknown action"},
      {"@5", "a stamp without an action"},
      {"release now", "wrong number"},
      {"type", "nothing to type"},
      {"@3 type   ", "nothing to type"},
      {"type a\\q", "unknown escape"},
  };
  for (const auto& [text, expected] : cases) {
    try {
      InputScript::Parse(text);
      // Reached when Parse returns without throwing, which means that a bad script was accepted.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << text << " -> " << e.what();
    }
  }
  const InputScript script = InputScript::Parse(
      "@40 tap Canvas/Ok  # comment\n\n+0.5s drag 1,2 3.5,4 8\nkey F5\nquit\n+2  type  Ann  type \\#1\\\\\\n # done\n");
  ASSERT_EQ(script.Steps().size(), 5u);
  EXPECT_EQ(script.Steps()[0].stamp, InputStep::Stamp::Frame);
  EXPECT_EQ(script.Steps()[0].target.path, "Canvas/Ok");
  EXPECT_TRUE(script.Steps()[1].relative);
  EXPECT_EQ(script.Steps()[1].stamp, InputStep::Stamp::Seconds);
  EXPECT_FLOAT_EQ(script.Steps()[1].to.point.x, 3.5f);
  EXPECT_EQ(script.Steps()[1].frames, 8);
  EXPECT_EQ(script.Steps()[2].key, KeyCode::F5);
  EXPECT_EQ(script.Steps()[3].line, 5);
  // The text is the rest of the line, inner spaces kept, escapes resolved, the comment gone.
  EXPECT_EQ(script.Steps()[4].action, InputStep::Action::Type);
  // After C++ escaping the script reads \#1\\\n, which resolves to #1, one backslash and a line
  // break. The escaped # does not start a comment; the later plain one does, and the space before
  // it is dropped.
  EXPECT_EQ(script.Steps()[4].text, "Ann  type #1\\\n");
}

class InputScriptTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetResolution(1920, 1080);
    canvas = ui::CreateCanvas("Canvas");
    ok = ui::CreateButton("Ok", &canvas->GetTransform(), {200, 80}, {0, -100}, "OK");
    ok->onClick.AddListener([this] { clicks++; });
  }
  // Parses the text and hands the player to the platform, which owns it from then on. The
  // reference is taken before the move and is valid for as long as the platform keeps this player.
  // The wait limit is in seconds.
  InputScriptPlayer& Play(const std::string& text, float waitLimit = 10.0f) {
    auto player = std::make_unique<InputScriptPlayer>(InputScript::Parse(text), waitLimit);
    InputScriptPlayer& ref = *player;
    Eng().GetPlatform().SetInputSource(std::move(player));
    return ref;
  }
  Canvas* canvas = nullptr;
  Button* ok = nullptr;
  int clicks = 0;
};

TEST_F(InputScriptTest, APathTapWaitsForItsObjectAndKeysFollow) {
  ok->Object().SetActive(false);
  InputScriptPlayer& player = Play("tap Canvas/Ok\nkey Escape\n");
  TickFrames(10);
  EXPECT_EQ(clicks, 0);  // not there yet: the step waits
  ok->Object().SetActive(true);
  bool escaped = false;
  // The key press may show in a single frame, so it is sampled after each tick and kept in
  // escaped. The loop is bounded, so a player that never finishes fails the checks below instead
  // of hanging the test.
  for (int i = 0; i < 6 && !player.Done(); ++i) {
    TickFrames(1);
    escaped = escaped || Input::GetKeyDown(KeyCode::Escape);
  }
  TickFrames(2);
  escaped = escaped || Input::GetKeyDown(KeyCode::Escape);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(escaped);
  EXPECT_TRUE(player.Done());
  // Waiting for an object that turns up within the limit is normal and must not log an error.
  EXPECT_EQ(CountLogged(LogLevel::Error), 0);
}

TEST_F(InputScriptTest, StampsHoldStepsBackAndAMissingObjectIsGivenUp) {
  const Vector2 centre = RectTransformUtility::ScreenCenterOf(ok->Object());
  // The first step gives up after half a second, logs its line and lets the script go on. The
  // second taps by coordinates and is held until frame 60, so the ticked second must end before
  // that tap and the 40 frames after it must cover it.
  InputScriptPlayer& player = Play("tap Canvas/Nothing\n@60 tap " + std::to_string(centre.x) + "," +
                                       std::to_string(centre.y) + "\n",
                                   /*waitLimit=*/0.5f);
  TickSeconds(1.0f);
  EXPECT_EQ(CountLogged(LogLevel::Error, "line 1: no active object at Canvas/Nothing"), 1);
  EXPECT_EQ(clicks, 0);  // the point tap waits for frame 60
  TickFrames(40);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(player.Done());
}

// Typing goes to the focused input field; with none focused the step says so.
TEST_F(InputScriptTest, TypedTextGoesIntoTheFocusedField) {
  Image* box = ui::CreateImage("Name", &canvas->GetTransform(), {400, 80}, {0, 200});
  auto* field = box->Object().AddComponent<InputField>();
  field->textComponent = ui::CreateText("Text", &box->GetTransform(), "");
  // The text lies over the box, so it must not catch the tap meant for the input field.
  field->textComponent->raycastTarget = false;
  std::string submitted;
  field->onSubmit.AddListener([&](const std::string& text) { submitted = text; });
  // The first step finds no focus, logs an error and its text is dropped. The tap then focuses the
  // field. "Noa Bee" loses two letters to the two backspaces, giving "Noa B", then gains "l", and
  // the line break submits "Noa Bl".
  InputScriptPlayer& player = Play("type early\ntap Canvas/Name\ntype Noa Bee\\b\\bl\\n\n");
  TickFrames(12);
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(CountLogged(LogLevel::Error, "line 1: no input field has the focus"), 1);
  EXPECT_EQ(submitted, "Noa Bl");
}

TEST_F(InputScriptTest, QuitAsksTheAppToQuit) {
  // The stamp holds the step back from the start of the script, and six frames leave room for it.
  // The request is just recorded, so the test can go on and read it.
  Play("+3 quit\n");
  TickFrames(6);
  EXPECT_TRUE(Application::QuitRequested());
}
