// The photo safari opened by the app's content host: it starts from the host's context, reads its texts
// and country table from its resources bundle, and opens on its menu.

#include <gtest/gtest.h>

#include <algorithm>

#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "framework/App/VTActions.h"
#include "safari/app/ApplicationController.h"
#include "safari/scenes/SafariScenes.h"
#include "services/accounts/User.h"
#include "studiokit/l10n/Catalog.h"
#include "studiokit/l10n/Service.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "shell/ShellTemplates.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/content/AlwaysAvailableDescriptor.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using Tessant::PellowMiniSafari::ApplicationController;

// Opens the safari the way the app does and reads its shipped texts. The fixture builds a
// ContentManager whose database holds the safari alone, and records the actions that reach the
// dispatcher. The first test asks for the content, takes the recorded open action, and itself does
// the shell's part: it sets the active content and loads the named scene. The safari's controller
// and text service are then checked for what they took from the host. The catalog test needs no
// engine set-up: it compares the catalog in the source data with the app's own list of languages.
class SafariOnHostTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Settings::Set("device.language", "en");  // the host's language, whatever the machine's locale
    RegisterShellTemplates(Eng().Templates());
    Tessant::PellowMiniSafari::RegisterSafariScenes(Eng().Scenes(), Eng().Templates());
    User::SetCurrent(User::CreateGuest());
    // The dispatcher gets a raw pointer to a member of this fixture, so TearDown has to take it
    // back before the fixture is destroyed.
    VTDispatcher::Instance().RegisterStore(&recorder);
    auto* manager = engine::SceneObject::Create("ContentManager")->AddComponent<ContentManager>();
    manager->m_PlayRoomInfo = AlwaysAvailableDescriptor(0, ContentType::PlayRoom, "PlayRoomScene");
    StaticContentInfo safari = AlwaysAvailableDescriptor(201903, ContentType::PellowMiniSafari,
                                                         Tessant::PellowMiniSafari::SafariNames::EntryScene);
    safari.m_ResourcesBundleName = "pellowminisafari_resources";
    // The database is filled before StartManager, so the safari is already listed when the manager
    // starts.
    manager->m_ContentDB.m_Database = {safari};
    manager->StartManager();
    TickFrames(1);
  }
  void TearDown() override {
    VTDispatcher::Instance().UnregisterStore(&recorder);
    User::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }

  ActionRecorder recorder;
};

TEST_F(SafariOnHostTest, TheHostOpensTheSafariOnItsMenuWithItsOwnTexts) {
  ContentManager::OpenContent(ContentType::PellowMiniSafari, "", "", "", {});
  auto opens = recorder.Of<VTOpenContent>();
  ASSERT_FALSE(opens.empty());
  // No shell runs here, so the test carries out the last recorded action itself. The active
  // content is set before the load and is therefore in place when the scene's objects start.
  AppNavigationStore::Instance().ActiveContent = opens.back()->Content;
  Eng().SceneLoader().LoadScene(opens.back()->SceneName);
  TickFrames(3);
  ApplicationController* app = ApplicationController::Instance();
  ASSERT_NE(app, nullptr);
  // The saving folder is the host's child id written as a decimal number.
  EXPECT_EQ(app->GetSavingFolder(), std::to_string(VTExternal::VTExternalInterface::Instance().GetAppContext().ChildID));
  EXPECT_TRUE(Tessant::StudioKit::Localization::Service::IsInstantiated()) << "the catalog came from the bundle";
  // A missing text becomes an empty string here, so it fails the comparison instead of throwing.
  EXPECT_EQ(Tessant::StudioKit::Localization::Service::Instance()->GetText("photo_reason_success").value_or(""),
            "Great photo!");
}

// The safari's shipped catalog is well formed (every key in every language it supports, none empty) and
// supports each language the app ships, so no child meets an English or an empty line in the safari.
TEST(SafariCatalogTest, EveryTextIsWrittenInEachLanguageOfTheApp) {
  const std::string data = VTA_SOURCE_DATA_DIR;
  const auto text = engine::Files::ReadText(data + "/StreamingAssets/Asset_Bundles/Android/pellowminisafari_resources/Catalog.json");
  const auto hubText = engine::Files::ReadText(data + "/Localization/LocalizationHub.json");
  ASSERT_TRUE(text && hubText);
  auto catalog = engine::JsonUtility::FromJson<Tessant::StudioKit::Localization::Catalog>(*text);
  catalog.Normalize();
  EXPECT_EQ(catalog.Check(), std::vector<std::string>{});
  const engine::JsonNode languages = engine::JsonNode::Parse(*hubText)["LocalizationData"]["keys"];
  // Guards the loop below, which would pass without checking anything if the list were empty or
  // its key had moved.
  ASSERT_GT(languages.Size(), 1u);
  for (size_t i = 0; i < languages.Size(); ++i) {
    const std::string code = languages.At(i).AsString();
    EXPECT_NE(std::find(catalog.supportedLanguages.begin(), catalog.supportedLanguages.end(), code),
              catalog.supportedLanguages.end())
        << code;
    // Hebrew and Arabic are the two codes expected to be marked right to left; an option for
    // another app language must be marked left to right.
    const bool rightToLeft = code == "he" || code == "ar";
    for (const auto& options : catalog.languageOptions)
      if (options.language == code) {
        EXPECT_EQ(options.isRightToLeft, rightToLeft) << code;
      }
  }
}

}  // namespace
}  // namespace vta::test
