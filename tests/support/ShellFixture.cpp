/*
 * Readies an engine test for shell screens: templates first, then language settings, the language
 * manager and a few frames for it to initialize.
 */
#include "tests/support/ShellFixture.h"

#include "appbase/localization/VTLanguageManager.h"
#include "content/manager/ContentTemplates.h"
#include "engine/io/Settings.h"
#include "services/ServicesTemplates.h"
#include "shell/ShellTemplates.h"
#include "tests/support/UiDriver.h"

namespace vta::test {

void ShellFixture::SetUp() {
  EngineFixture::SetUp();
  RegisterShellTemplates(Eng().Templates());
  RegisterServicesTemplates(Eng().Templates());
  RegisterContentTemplates(Eng().Templates());
  engine::Settings::Set("device.language", "en");
  engine::Settings::Set("device.country", "US");
  VTLanguageManager::Instance();
  TickFrames(3);
  // A failure here leaves SetUp at once, and gtest does not run the test body.
  ASSERT_TRUE(VTLanguageManager::Initialized());
  EnsureEventSystem();
}

}  // namespace vta::test
