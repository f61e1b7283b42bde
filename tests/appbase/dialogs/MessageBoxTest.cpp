// The message box: buttons and callbacks, the fades by frames, and a message asked for while one is shown.

#include <gtest/gtest.h>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "shell/ShellTemplates.h"
#include "tests/support/EngineFixture.h"

namespace {

using vta::MessageBox;

// Follows a message from ShowMessage through its buttons to the end of the closing fade. The box
// serves one message at a time: its Active flag stays set until the fade-out is over, and a
// message asked for before that is dropped, not queued. Callbacks run at the press itself, while
// the panel's alpha moves in steps at the ends of frames, so the tests count frames and not
// seconds.
class MessageBoxTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    vta::RegisterShellTemplates(Eng().Templates());
    // Language and country are set before the language manager is first asked for, so the texts
    // are looked up under known settings.
    engine::Settings::Set("device.language", "en");
    engine::Settings::Set("device.country", "US");
    vta::VTLanguageManager::Instance();
    box = MessageBox::Instance();
    ASSERT_NE(box, nullptr);
    TickFrames(3);
  }
  engine::Button* Button(const std::string& name) {
    // The path starts below the box itself, so both buttons must stay under Root/Content for the
    // tests to find them.
    return box->GetTransform().Find("Root/Content/" + name)->Object().GetComponent<engine::Button>();
  }
  float Alpha() const { return box->m_BlockPanel->color.a; }
  MessageBox* box = nullptr;
};

TEST_F(MessageBoxTest, StartsHiddenAndShowsTheLocalizedTextWithOneButtonWithoutCancel) {
  EXPECT_FALSE(box->Object().ActiveSelf());
  EXPECT_TRUE(box->m_BoxAnimator->GetBool("Hidden"));
  int ok = 0;
  box->ShowMessage("ERROR_MESSAGE_NETWORK_NOT_AVAILABLE", [&] { ++ok; });
  EXPECT_TRUE(box->Active);
  EXPECT_TRUE(box->Object().ActiveSelf());
  EXPECT_FALSE(box->m_CancelButton->ActiveSelf());
  EXPECT_FLOAT_EQ(box->m_Root->LocalScale().x, 1.3f);
  EXPECT_EQ(box->m_TextMessage->text, vta::VTLanguageManager::Instance()->GetTextValue("ERROR_MESSAGE_NETWORK_NOT_AVAILABLE"));
  EXPECT_FALSE(box->m_BoxAnimator->GetBool("Hidden"));
  EXPECT_FALSE(box->m_ContentAnimator->GetBool("Hidden"));
  // Fade-in: 0.05 at once, then 0.10, 0.15, 0.20 at the next ends of frame.
  EXPECT_NEAR(Alpha(), 0.05f, 1e-4);
  TickFrames(1);
  EXPECT_NEAR(Alpha(), 0.10f, 1e-4);
  // Two more steps reach 0.20; the third frame shows that the fade then stops and does not
  // overshoot.
  TickFrames(3);
  EXPECT_NEAR(Alpha(), 0.20f, 1e-4);

  Button("OkButton")->Press();
  // Pressed twice quickly: the second press finds no OK action.
  Button("OkButton")->Press();
  EXPECT_EQ(ok, 1);
  EXPECT_TRUE(box->m_BoxAnimator->GetBool("Hidden"));
}

TEST_F(MessageBoxTest, CancelRunsOnlyTheCancelAction) {
  int ok = 0, cancel = 0;
  box->ShowMessage("Plain text, not a key", [&] { ++ok; }, [&] { ++cancel; });
  EXPECT_TRUE(box->m_CancelButton->ActiveSelf());
  // A text that is no key in the language table is shown as it stands.
  EXPECT_EQ(box->m_TextMessage->text, "Plain text, not a key");
  Button("CancelButton")->Press();
  // One more than the four ends of frame the closing fade takes, so Active has been cleared.
  TickFrames(5);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(cancel, 1);
  EXPECT_FALSE(box->Active);
}

TEST_F(MessageBoxTest, AMessageAskedForWhileOneIsShownOrFadingOutIsDropped) {
  int first = 0, second = 0, third = 0;
  box->ShowMessage("FIRST", [&] { ++first; });
  // This message asks for a cancel button, so the button staying off shows that the dropped call
  // changed neither text nor layout.
  box->ShowMessage("SECOND", [&] { ++second; }, [&] {});
  EXPECT_EQ(box->m_TextMessage->text, "FIRST");
  EXPECT_FALSE(box->m_CancelButton->ActiveSelf());
  TickFrames(4);

  box->Apply();
  // The fade-out starts from 50/255, about 0.196, and takes its first step of 0.05 inside Apply(),
  // which leaves about 0.146.
  EXPECT_NEAR(Alpha(), 50 / 255.0f - 0.05f, 1e-4);
  TickFrames(3);  // three ends of frame: still fading out
  EXPECT_TRUE(box->Active);
  box->ShowMessage("SECOND", [&] { ++second; });
  EXPECT_EQ(box->m_TextMessage->text, "FIRST");
  TickFrames(1);  // the fourth end of frame ends the fade
  EXPECT_FALSE(box->Active);
  EXPECT_FALSE(box->m_BlockPanel->Object().ActiveSelf());

  // With Active cleared the box takes a new message at once, with no further frame in between.
  box->ShowMessage("THIRD", [&] { ++third; });
  EXPECT_EQ(box->m_TextMessage->text, "THIRD");
  box->Apply();
  // No frame passes after the last Apply(), so the third action must have run inside that call;
  // the second was dropped twice and never runs.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 1);
}

}  // namespace
