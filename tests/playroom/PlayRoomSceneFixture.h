#pragma once
// The play-room scene as the app builds it, opened against a started content manager and the app-server
// double, with the shell's templates, the language manager and the user store; the host's drawing opener
// is recorded.

#include <string>
#include <vector>

#include "appbase/localization/VTLanguageManager.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "playroom/PlayRoomScene.h"
#include "playroom/PlayRoomStore.h"
#include "playroom/navigation/PlayRoomCameraNavigation.h"
#include "playroom/screens/PlayRoomMainRenderer.h"
#include "services/ServicesTemplates.h"
#include "services/userstore/UserStore.h"
#include "shell/ShellTemplates.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {

class PlayRoomSceneFixture : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    PlayRoomMainRenderer::ResetAppRun();
    RegisterShellTemplates(Eng().Templates());
    RegisterServicesTemplates(Eng().Templates());
    RegisterPlayRoomScenes(Eng().Scenes(), Eng().Templates());
    engine::Settings::Set("device.language", "en");
    engine::Settings::Set("device.country", "US");
    Server().Route("GET", "v3/catalog", Credential::None, [](const LoggedRequest&) { return Reply{500, "", {}}; });
    // The painting modules, present as empty scenes.
    std::vector<StaticContentInfo> modules;
    for (auto type : {ContentType::DrawingsMagic, ContentType::DrawingsFree, ContentType::DrawingsPhoto}) {
      modules.push_back(Descriptor(static_cast<int>(type), type, ContentBootType::Static, ""));
      modules.back().m_AlwaysAvailable = true;
      Eng().Scenes().Register(modules.back().m_EntrySceneName, [](engine::Scene&) {});
    }
    AddModules(modules);
    StartAndFetch(modules);
    VTLanguageManager::Instance();
    UserStore::Instance();
    TickFrames(3);
    EnsureEventSystem();
    savePath = engine::Application::PersistentDataPath() + "/ContentManager/PlayRoom/";
    engine::Files::CreateDirectories(savePath);
    auto& host = VTExternal::VTExternalInterface::Instance();
    host.GetAppContext = [this] {
      VTExternal::VTAppContextData context;
      context.ChildID = -1;
      context.ContentSavePath = savePath;
      return context;
    };
    host.OpenDrawingMode = [this](VTExternal::DrawingCategory category, const std::string&) {
      drawingsOpened.push_back(category);
    };
  }

  // Further modules present in the build (their scenes registered by the test).
  virtual void AddModules(std::vector<StaticContentInfo>& /*modules*/) {}

  // Loads the room and runs until its store has started and the camera stands at a waypoint.
  void OpenRoom() {
    Eng().SceneLoader().LoadScene(PlayRoomSceneName, engine::LoadSceneMode::Additive);
    ASSERT_TRUE(RunUntil(
        [&] {
          navigation = engine::FindObjectOfType<PlayRoomCameraNavigation>();
          return PlayRoomStore::InstanceExists() && PlayRoomStore::Instance()->Started() && navigation &&
                 navigation->Initialized();
        },
        30));
    store = PlayRoomStore::Instance();
    RunFor(0.5f);
  }
  PlayRoomObject* RoomObject(PlayRoomObjectType type) const {
    for (const auto& o : store->NavigationObjects())
      if (o && o->ObjectType == type) return o.Get();
    return nullptr;
  }
  // The navigation index of the room object of that type.
  int Waypoint(PlayRoomObjectType type) const { return navigation->GetNavigationIndexByArea(type); }

  std::string savePath;
  std::vector<VTExternal::DrawingCategory> drawingsOpened;
  PlayRoomStore* store = nullptr;
  PlayRoomCameraNavigation* navigation = nullptr;
};

}  // namespace vta::test
