// A second OK press during the closing fade, followed by the next message: the older fade-out must not end
// the new message (its Active state and its dark panel stay until it is answered).

#include <gtest/gtest.h>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ShellTemplates.h"
#include "tests/support/EngineFixture.h"

namespace {

using vta::MessageBox;

class MessageBoxFadeTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    vta::RegisterShellTemplates(Eng().Templates());
    engine::Settings::Set("device.language", "en");
    vta::VTLanguageManager::Instance();
    box = MessageBox::Instance();
    ASSERT_NE(box, nullptr);
    TickFrames(3);
  }
  MessageBox* box = nullptr;
};

TEST_F(MessageBoxFadeTest, ASecondOkPressRestartsTheClosingFadeAndTheNextMessageStaysWhole) {
  box->ShowMessage("FIRST");
  TickFrames(4);
  box->Apply();
  TickFrames(2);
  box->Apply();  // a second press while the box closes: the closing fade starts over
  TickFrames(2);
  // Where the first fade would have ended the box is still closing, so a message now is dropped.
  box->ShowMessage("SECOND");
  EXPECT_TRUE(box->Active);
  EXPECT_EQ(box->m_TextMessage->text, "FIRST");
  TickFrames(2);
  EXPECT_FALSE(box->Active);

  int ok = 0;
  box->ShowMessage("THIRD", [&] { ++ok; });
  TickFrames(10);
  EXPECT_TRUE(box->Active);
  EXPECT_TRUE(box->m_BlockPanel->Object().ActiveSelf());
  EXPECT_NEAR(box->m_BlockPanel->color.a, 0.20f, 1e-4);
  box->Apply();
  EXPECT_EQ(ok, 1);
}

}  // namespace
