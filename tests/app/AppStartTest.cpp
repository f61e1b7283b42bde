#include <gtest/gtest.h>

#include "app/AppRegistration.h"
#include "engine/core/SceneObject.h"
#include "engine/device/services/PushMessaging.h"
#include "framework/Toolkit/RoutineRunner.h"
#include "services/PushtokenHelper.h"
#include "services/ServiceManager.h"
#include "tests/support/EngineFixture.h"

using vta::test::EngineFixture;

class AppStartTest : public EngineFixture {};

// The app's registration gives every manager its template, so the first use finds or makes it.
TEST_F(AppStartTest, BootstrapSceneLoadsAndManagersComeFromTheirTemplates) {
  vta::RegisterAll(Eng().Scenes(), Eng().Templates());
  ASSERT_NE(Eng().SceneLoader().LoadScene("BootstrapScene"), nullptr);
  TickFrames(3);
  for (const char* path : {"Templates/Routine Runner", "Templates/ServiceManager", "Templates/MessageBox"}) {
    EXPECT_TRUE(Eng().Templates().Has(path)) << path;
  }
  EXPECT_NE(vta::RoutineRunner::Instance(), nullptr);
  EXPECT_NE(vta::ServiceManager::Instance(), nullptr);
  // The push registration runs from the first scene on, once per run.
  EXPECT_EQ(engine::FindObjectsOfType<vta::PushtokenHelper>(true).size(), 1u);
  EXPECT_TRUE(engine::PushMessaging::IsInitialized());
  ASSERT_NE(Eng().SceneLoader().LoadScene("BootstrapScene"), nullptr);
  TickFrames(2);
  EXPECT_EQ(engine::FindObjectsOfType<vta::PushtokenHelper>(true).size(), 1u);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception), 0);
}
