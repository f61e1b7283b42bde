// The geography quiz opened by the app: the content host gives it the child's context, its texts from the
// app's localization table in the child's language, and takes it back when it closes.

#include <gtest/gtest.h>

#include "appbase/localization/VTLanguageManager.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "framework/App/VTActions.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "geoquiz/PlanetScene.h"
#include "geoquiz/PlanetStore.h"
#include "geoquiz/panels/FinishRestartRenderer.h"
#include "geoquiz/panels/InitialInfoRenderer.h"
#include "services/accounts/User.h"
#include "shell/ShellTemplates.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/content/AlwaysAvailableDescriptor.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

// Runs the real quiz scene under a started ContentManager whose database holds only the quiz. The
// recorder stands between the host and the navigator, whose part Open plays by hand.
class PlanetOnHostTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Templates and scenes are registered before anything is opened, because Open later loads the
    // quiz by its scene name.
    RegisterShellTemplates(Eng().Templates());
    Planet::RegisterGeoQuizScenes(Eng().Scenes());
    User::SetCurrent(User::CreateGuest());
    VTDispatcher::Instance().RegisterStore(&recorder);
    auto* manager = engine::SceneObject::Create("ContentManager")->AddComponent<ContentManager>();
    manager->m_PlayRoomInfo = AlwaysAvailableDescriptor(0, ContentType::PlayRoom, "PlayRoomScene");
    manager->m_ContentDB.m_Database = {AlwaysAvailableDescriptor(4, ContentType::Planet, Planet::PlanetSceneName)};
    manager->StartManager();
    TickFrames(1);
  }
  void TearDown() override {
    VTDispatcher::Instance().UnregisterStore(&recorder);
    User::SetCurrent(nullptr);
    EngineFixture::TearDown();
  }
  // Opens the quiz as the navigator would and runs until its store has started.
  Planet::PlanetStore* Open() {
    ContentManager::OpenContent(ContentType::Planet, "", "", "", {});
    auto opens = recorder.Of<VTOpenContent>();
    if (opens.empty()) return nullptr;
    // The record becomes active before the scene loads, since the starting quiz takes its context
    // from the host and the host needs an active module for that.
    AppNavigationStore::Instance().ActiveContent = opens.back()->Content;
    // An additive load keeps the objects already present, among them the ContentManager that the
    // quiz talks to.
    Eng().SceneLoader().LoadScene(opens.back()->SceneName, engine::LoadSceneMode::Additive);
    // Stops as soon as the store reports itself initialized, and after 30 frames at the latest. A
    // store that exists is returned even if it has not finished by then; null means that none was
    // created or nothing was opened.
    for (int i = 0; i < 30 && !(Planet::PlanetStore::InstanceExists() && Planet::PlanetStore::Instance()->Initialized()); ++i)
      TickFrames(1);
    return Planet::PlanetStore::InstanceExists() ? Planet::PlanetStore::Instance() : nullptr;
  }

  ActionRecorder recorder;
};

TEST_F(PlanetOnHostTest, TheQuizGetsTheChildsFolderAndItsTextsAndClosesThroughTheHost) {
  const struct {
    const char* language;
    const char* welcome;
  } cases[] = {{"en", "Hello! Let's travel around the world together!"}, {"es", "¡Hola! ¡Viajemos juntos por el mundo!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Restarts the fixture for each language. The first TearDown pairs with the SetUp the test
    // framework already ran, and the last SetUp is paired with the framework's own TearDown.
    TearDown();
    SetUp();
    // The language is chosen before the manager is first asked for in this pass, and the call to
    // Instance is made only to bring it up. The frames after it give the texts time to load before
    // the quiz opens.
    engine::Settings::Set("device.language", c.language);
    VTLanguageManager::Instance();
    TickFrames(3);
    Planet::PlanetStore* store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->AppContextData().ContentSavePath, ContentManager::GetPersistentDir(ContentType::Planet));
    // The child's id follows the save path directly, so that path has to end with a separator: for
    // id 7 the file is 7/db.json inside the module's folder.
    EXPECT_TRUE(engine::Files::Exists(store->AppContextData().ContentSavePath + std::to_string(store->ChildID()) + "/db.json"));
    auto* welcome = engine::FindObjectOfType<Planet::InitialInfoRenderer>();
    ASSERT_TRUE(welcome);
    EXPECT_EQ(welcome->m_Texts[0]->text, c.welcome);

    // The same recorder serves both passes, so without this the close of the English pass would be
    // counted again in the Spanish one.
    recorder.Clear();
    engine::FindObjectOfType<Planet::FinishRestartRenderer>()->OnExitPressed();
    // Leaving the quiz this way hands back no game data, so the host sends only the step back to
    // the previous content.
    EXPECT_TRUE(recorder.Of<VTUpdateContentGameData>().empty());
    EXPECT_EQ(recorder.Of<VTOpenPreviousContent>().size(), 1u);
  }
}

}  // namespace
}  // namespace vta::test
