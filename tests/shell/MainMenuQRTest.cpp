// The main menu's QR button through the app-service launcher: the scanner opens once the camera is
// allowed and leads back through its callbacks; a refused camera gives the message and frees the menu.

#include <gtest/gtest.h>

#include "app/AppRegistration.h"
#include "appbase/dialogs/MessageBox.h"
#include "appbase/localization/VTLanguageManager.h"
#include "appbase/model/CamServiceContext.h"
#include "content/manager/AppServiceManager.h"
#include "engine/device/system/Permissions.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "shell/VTMainMenu.h"
#include "tests/shell/navigation/NavigationFixture.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

// Every test here starts with the menu already shown and the app-service launcher in place. The
// recorder listens on the same dispatcher, so a test can see which app-service actions the button
// led to.
class MainMenuQRTest : public EngineFixture {
 protected:
  // The order matters. Templates are registered before AppServiceManager is instantiated from its
  // path, and language and country are set before the language manager is first asked for. A
  // failed ASSERT in here makes the framework skip the test body, so the tests can use menu
  // without a null check.
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterAll(Eng().Scenes(), Eng().Templates());
    engine::Settings::Set("device.language", "en");
    engine::Settings::Set("device.country", "US");
    VTLanguageManager::Instance();
    ASSERT_NE(engine::Instantiate(AppServiceManager::TemplatePath), nullptr);
    ASSERT_TRUE(AppServiceManager::HasInstance());
    VTDispatcher::Instance().RegisterStore(&recorder);
    menu = VTMainMenu::Instance();
    ASSERT_NE(menu, nullptr);
    menu->Show();
    TickFrames(3);
  }
  // The dispatcher is a singleton and holds the address of a member of this fixture, so the
  // recorder has to leave it before the fixture is destroyed.
  void TearDown() override {
    VTDispatcher::Instance().UnregisterStore(&recorder);
    engine::Screen::Reset();
    EngineFixture::TearDown();
  }
  // The camera service's module comes later: a stand-in scene lets the button open it.
  void RegisterScannerScene() { Eng().Scenes().Register("CamServiceScene", [](engine::Scene&) {}); }
  // The checks run from left to right, so the text is read only when a box exists and is active.
  // The wording comes from the language manager, which keeps the test valid when the translation
  // changes.
  bool NoCameraMessageShown() {
    return MessageBox::HasInstance() && MessageBox::Instance()->Active &&
           MessageBox::Instance()->m_TextMessage->text ==
               VTLanguageManager::Instance()->GetTextValue("NO_CAMERA_AUTHORIZED");
  }
  ActionRecorder recorder;
  VTMainMenu* menu = nullptr;
};

// No answer is set for the permission, so this test relies on a refusal being the default.
TEST_F(MainMenuQRTest, ARefusedCameraShowsTheMessageAndFreesTheMenu) {
  RegisterScannerScene();
  menu->m_QRButton->Press();
  // The blocker is up in the same call as the press, before the permission is answered. One frame
  // later it has to be down again, or the menu would take no more taps.
  EXPECT_TRUE(menu->m_Blocker->ActiveSelf());
  TickFrames(1);
  EXPECT_EQ(engine::Permissions::RequestCount("android.permission.CAMERA"), 1);
  EXPECT_TRUE(NoCameraMessageShown());
  EXPECT_FALSE(menu->m_Blocker->ActiveSelf());
  EXPECT_TRUE(recorder.Of<VTOpenAppService>().empty());
}

TEST_F(MainMenuQRTest, AnAllowedCameraOpensTheScannerWhoseExitClosesTheService) {
  RegisterScannerScene();
  // The answer has to be in place before the press, which starts the request.
  engine::Permissions::SetAnswer("android.permission.CAMERA", true);
  menu->m_QRButton->Press();
  TickFrames(1);
  auto opened = recorder.Of<VTOpenAppService>();
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_NE(opened[0]->Service, nullptr);
  EXPECT_EQ(opened[0]->Service->ServiceType, AppServiceType::CamService);
  // The cast gives null for a context of another type, so the assertion below also proves the type
  // before Mode and OnExit are read.
  auto context = std::dynamic_pointer_cast<CamServiceContext>(opened[0]->Service->ServiceContext);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->Mode, CamServiceMode::QRScan);
  EXPECT_FALSE(NoCameraMessageShown());
  ASSERT_TRUE(context->OnExit);
  // The empty scanner scene cannot exit by itself, so the test calls the callback in its place. No
  // frame passes before the count, so the close action has to be dispatched within the call.
  context->OnExit();
  EXPECT_EQ(recorder.Of<VTCloseAppService>().size(), 1u);
}

}  // namespace
}  // namespace vta::test
