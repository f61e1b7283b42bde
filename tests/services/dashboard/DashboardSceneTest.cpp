// The dashboard scene as the app loads it, driven by taps: the guest lands on the register panel, the
// create-account button waits for the terms box, an address is checked and confirmed against the local
// app-server double, and the panels move on; the tabs and the about panel switch what is shown.

#include <gtest/gtest.h>

#include <string>

#include "appbase/dialogs/MessageBox.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "framework/App/VTConstants.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/ServicesScenes.h"
#include "services/dashboard/AboutOpener.h"
#include "services/userstore/UserStore.h"
#include "shell/ShellTemplates.h"
#include "tests/services/ServiceClientFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

constexpr const char* kAddress = "parent@example.org";

// Loads the real scene for a guest and works it by taps. Panels are checked by their paths in the
// scene, and server replies come from routes that a test sets up itself.
class DashboardSceneTest : public ServiceClientFixture {
 protected:
  void SetUp() override {
    ServiceClientFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    RegisterServicesScenes(Eng().Scenes());
    // Set before the scene loads, so that the dashboard finds a fixed language and country from
    // its first frame.
    VTExternal::VTExternalInterface::Instance().GetAppContext = [] {
      VTExternal::VTAppContextData context;
      context.LanguageCode = "en";
      context.CountryCode = "de";
      return context;
    };
    UserStore::Instance();
    Frames(1);
    ASSERT_NE(Eng().SceneLoader().LoadScene(VTConstants::ParentalDashboardSceneName), nullptr);
    EnsureEventSystem();
    Frames(3);
  }
  void TearDown() override {
    // The interface is a singleton that outlives the test, so the callback is taken out again.
    VTExternal::VTExternalInterface::Instance().GetAppContext = nullptr;
    ServiceClientFixture::TearDown();
  }

  // A panel that is switched off is not found by its path, so being hidden and being absent look
  // the same here.
  static bool Shown(const std::string& path) { return engine::Find(path) != nullptr; }
  template <class T>
  static T* Get(const std::string& path) {
    engine::SceneObject* object = engine::Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
  // HasInstance comes first, so Instance() is not called when no message box exists.
  bool MessageShown() { return MessageBox::HasInstance() && MessageBox::Instance()->Active; }
  // The address check answers "free" (the address may reach the server escaped or not).
  void AddressIsFree() {
    for (const std::string& path : {std::string("v1/user/checkMailAddress/") + kAddress,
                                   std::string("v1/user/checkMailAddress/parent%40example.org")})
      Server().Route("GET", path, Credential::None, [](const LoggedRequest&) { return Reply{200, "false", {}}; });
    // Registering takes two requests, the address check and then this confirmation, so both need a
    // route.
    Server().Route("POST", "v1/user/confirm/account/v2", Credential::None,
                   [](const LoggedRequest&) { return Reply{200, "{}", {}}; });
  }
};

TEST_F(DashboardSceneTest, AGuestRegistersAnAddressThroughTheRegisterPanel) {
  EXPECT_TRUE(Shown("Dashboard/Register/Step1Panel"));
  EXPECT_FALSE(Shown("Dashboard/Access"));
  EXPECT_FALSE(Shown("Dashboard/Register/Step2Panel"));

  // The create-account button answers only once the terms box is ticked.
  auto* create = Get<engine::Button>("Dashboard/Register/Step1Panel/RegisterButton");
  ASSERT_NE(create, nullptr);
  EXPECT_FALSE(create->Interactable());
  Tap("Dashboard/Register/Step1Panel/TermsToggle");
  EXPECT_TRUE(create->Interactable());

  // The routes must stand before the button is tapped, because the tap starts the requests.
  AddressIsFree();
  Get<engine::InputField>("Dashboard/Register/Step1Panel/EmailField")->SetText(kAddress);
  Tap("Dashboard/Register/Step1Panel/RegisterButton");
  // The replies arrive some frames after the tap, so the test runs on until the store holds the
  // pending account instead of counting frames.
  ASSERT_TRUE(RunUntil([] { return UserStore::Instance()->HasPendingRegisteredAccount(); }, 30));
  Frames(2);

  EXPECT_FALSE(Shown("Dashboard/Register/Step1Panel"));
  EXPECT_TRUE(Shown("Dashboard/Register/Step2Panel"));
  EXPECT_EQ(Get<engine::Text>("Dashboard/Register/Step2Panel/EmailLabel")->text, kAddress);
  // The address has to reach the store as well as the label, unchanged in both.
  EXPECT_EQ(UserStore::Instance()->UserData().RegisterInfo().Email, kAddress);
  EXPECT_FALSE(MessageShown());
}

TEST_F(DashboardSceneTest, AMalformedAddressIsRefusedWithoutAsking) {
  // The button does not respond until the box is ticked. Without this tap the test would not reach
  // the address check at all.
  Tap("Dashboard/Register/Step1Panel/TermsToggle");
  Get<engine::InputField>("Dashboard/Register/Step1Panel/EmailField")->SetText("not an address");
  Tap("Dashboard/Register/Step1Panel/RegisterButton");
  Frames(3);
  EXPECT_TRUE(MessageShown());
  // No request was logged, so the address was refused on the device before the server was asked.
  EXPECT_TRUE(Server().RequestsTo("checkMailAddress").empty());
  EXPECT_TRUE(Shown("Dashboard/Register/Step1Panel"));
}

TEST_F(DashboardSceneTest, TabsSwitchThePanelsAndTheAboutPanelOpensOverThem) {
  Tap("Dashboard/AccessTab");
  EXPECT_TRUE(Shown("Dashboard/Access/LoginPanel"));
  // The whole register branch is gone, not just its first step.
  EXPECT_FALSE(Shown("Dashboard/Register"));
  Tap("Dashboard/RegisterTab");
  EXPECT_FALSE(Shown("Dashboard/Access"));
  EXPECT_TRUE(Shown("Dashboard/Register/Step1Panel"));

  // The opener is found while its panel is still closed, so the same object can be asked before
  // and after. Its own state and the panel's visibility are checked separately, as they must
  // change together.
  auto* about = engine::FindObjectOfType<Dashboard::AboutOpener>();
  ASSERT_NE(about, nullptr);
  Tap("Dashboard/AboutButton");
  EXPECT_TRUE(about->IsActive());
  EXPECT_TRUE(Shown("Dashboard/About"));
  Tap("Dashboard/About/CloseAboutButton");
  EXPECT_FALSE(about->IsActive());
  EXPECT_FALSE(Shown("Dashboard/About"));
}

}  // namespace
}  // namespace vta::test
