/*
 * Sets up a small app in which a test can drive navigation by dispatching actions and no screen
 * input. SetUp registers templates and scenes before the first scene is loaded, places the content
 * manager in that scene, fills it with records that differ in how they may be opened, and hooks up
 * the recorder last. A test then builds an action with Open, sends it with Dispatch, reports the
 * scene as opened with Finish, and reads the outcome from the active scene, the breadcrumb and the
 * recorder. TearDown must unhook the recorder before the engine goes down.
 */
#pragma once
// A content manager with a play room and a few registered contents, a store that records every action on
// the app dispatcher, and an observer that records the navigation store's events.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appbase/model/AppServiceInfo.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "shell/ShellScenes.h"
#include "shell/ShellTemplates.h"
#include "shell/navigation/AppNavigationStore.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {

class NavigationFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    RegisterShellScenes(Eng().Scenes());
    // These scenes have an empty builder, so loading one changes the active scene and builds
    // nothing in it.
    for (const char* name : {"BootstrapScene", "PlayRoomScene", "SurpriseLandScene", "PlanetScene", "PlanetMap",
                             "StoryScene", "CamServiceScene", "VideoScene", "SafariScene"})
      Eng().Scenes().Register(name, [](engine::Scene&) {});
    Eng().SceneLoader().LoadScene("BootstrapScene");

    manager = Eng().SceneLoader().GetActiveScene()->CreateObject("ContentManager")->AddComponent<ContentManager>();
    playRoom = Record(ContentType::PlayRoom, "PlayRoomScene");
    // The play room reaches the manager through this field; it is made with Record, so it has no
    // QR codes and does not pass through RegisterContent.
    manager->PlayRoomContentInfo = playRoom;
    surpriseland = Register(ContentType::Surpriseland, "SurpriseLandScene", {"SL-CODE"});
    planet = Register(ContentType::Planet, "PlanetScene", {"PLANET-CODE"});
    planet->ContentBootType = ContentBootType::Preloaded;
    planet->ScreenOrientation = engine::ScreenOrientation::LandscapeRight;
    story = Register(ContentType::StoryPlayer, "StoryScene", {"STORY-CODE"});
    // Not always available but flagged for the active country, the counterpart of gnombles below,
    // which leaves the country flag at its default.
    story->AlwaysAvailable = false;
    story->AvailableForActiveCountry = true;
    // Download only: without the server's version table it cannot open.
    safari = Register(ContentType::PellowMiniSafari, "SafariScene", {"SAFARI-CODE"});
    safari->ContentBootType = ContentBootType::Downloadable;
    // Not offered in this country.
    gnombles = Register(ContentType::Gnombles, "GnomblesScene", {"GNOMBLES-CODE"});
    gnombles->AlwaysAvailable = false;

    // The two services are not registered with the manager; a test passes them on itself.
    camera = std::make_shared<AppServiceInfo>();
    camera->ServiceType = AppServiceType::CamService;
    camera->SceneName = "CamServiceScene";
    video = std::make_shared<AppServiceInfo>();
    video->ServiceType = AppServiceType::VideoService;
    video->SceneName = "VideoScene";

    store = &AppNavigationStore::Instance();
    VTDispatcher::Instance().RegisterStore(&recorder);
    store->RegisterObserver(&recorder);
    TickFrames(1);
  }
  // The dispatcher and the navigation store are singletons that outlive the test, while the
  // recorder is a member of it. A registration left behind would point at a destroyed object.
  void TearDown() override {
    store->UnregisterObserver(&recorder);
    VTDispatcher::Instance().UnregisterStore(&recorder);
    EngineFixture::TearDown();
  }

  // The ID follows from the type, so type value 3 gives 1003 and two records of one type would
  // share an ID.
  static std::shared_ptr<ContentInfo> Record(ContentType type, const std::string& scene) {
    auto record = std::make_shared<ContentInfo>();
    record->ContentType = type;
    record->ContentID = static_cast<int>(type) + 1000;
    record->EntrySceneName = scene;
    record->AlwaysAvailable = true;
    return record;
  }
  // The codes are set before RegisterContent, so the manager gets a record that already has them.
  std::shared_ptr<ContentInfo> Register(ContentType type, const std::string& scene, std::vector<std::string> qr) {
    auto record = Record(type, scene);
    record->QRList = std::move(qr);
    manager->RegisterContent(record);
    return record;
  }

  static void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }
  static void Finish() { Dispatch(std::make_shared<VTFinishedOpeningScene>()); }
  // Builds the action without sending it, so a test can still change it before Dispatch.
  static std::shared_ptr<VTOpenContent> Open(const std::shared_ptr<ContentInfo>& content) {
    return std::make_shared<VTOpenContent>(content, content->EntrySceneName);
  }
  // A stack shows only its top, so this empties a copy and leaves the store's own as it was. With
  // A pushed before B the result is B, A. A null breadcrumb and an empty one both give an empty
  // list.
  std::vector<std::shared_ptr<ContentInfo>> BreadcrumbFromTop() const {
    std::vector<std::shared_ptr<ContentInfo>> out;
    if (!store->Breadcrumb) return out;
    auto copy = *store->Breadcrumb;
    for (; !copy.empty(); copy.pop()) out.push_back(copy.top());
    return out;
  }
  std::string ActiveScene() { return Eng().SceneLoader().GetActiveScene()->Name(); }

  ContentManager* manager = nullptr;
  AppNavigationStore* store = nullptr;
  // As a store it sees every action after the app's stores.
  ActionRecorder recorder;
  std::shared_ptr<ContentInfo> playRoom, surpriseland, planet, story, safari, gnombles;
  std::shared_ptr<AppServiceInfo> camera, video;
};

}  // namespace vta::test
