#include <gtest/gtest.h>

#include "app/AppRegistration.h"
#include "engine/core/SceneObject.h"
#include "engine/device/services/DeepLink.h"
#include "engine/io/Settings.h"
#include "shell/AppDeepLinkReceiver.h"
#include "shell/Bootstraper.h"
#include "tests/support/EngineFixture.h"

using vta::test::EngineFixture;

class BootstrapDeepLinkTest : public EngineFixture {};

// The link the app was launched with reaches the receiver of the first scene, which parks its code on
// the start-up component.
TEST_F(BootstrapDeepLinkTest, TheLaunchLinkIsParkedOnTheStartUpComponent) {
  engine::Settings::Set(engine::DeepLink::LaunchUrlSetting, "http://qr.corvanta.biz/LAUNCHCODE");
  vta::RegisterAll(Eng().Scenes(), Eng().Templates());
  ASSERT_NE(Eng().SceneLoader().LoadScene("BootstrapScene"), nullptr);
  TickFrames(1);
  auto boot = engine::FindObjectsOfType<vta::Bootstraper>();
  ASSERT_EQ(boot.size(), 1u);
  EXPECT_EQ(boot[0]->ContentToOpen, "LAUNCHCODE");
  EXPECT_TRUE(engine::DeepLink::HasReceiver());
  EXPECT_TRUE(engine::DeepLink::Deferred().empty());
}
