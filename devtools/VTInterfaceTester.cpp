#include "devtools/VTInterfaceTester.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/io/Files.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "geoquiz/PlanetStore.h"
#include "painting/engine/PaintHost.h"
#include "playroom/PlayRoomStore.h"

namespace vta {

namespace {

engine::EngineLocal<int> g_stars{0};

void Note(const std::string& what) { engine::Log::Info("[VTInterfaceTester] " + what); }

}  // namespace

int VTInterfaceTester::Stars() { return g_stars.Get(); }

VTExternal::VTAppContextData VTInterfaceTester::TestContext() {
  VTExternal::VTAppContextData context;
  context.LanguageCode = "en";
  context.CountryCode = "us";
  context.DeviceUDID = "stand-alone";
  context.ParentID = -1;
  context.ChildID = -1;
  context.ChildAge = 5;
  context.ChildName = "Tester";
  context.Gender = "none";
  context.ContentSavePath = engine::Application::PersistentDataPath() + "/ContentManager/" + SaveFolder.Get() + "/";
  engine::Files::CreateDirectories(context.ContentSavePath);
  return context;
}

void VTInterfaceTester::Initialize() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  host.UseStars = [](int amount, const std::string& reason) {
    g_stars = std::max(0, g_stars - amount);
    Note("UseStars " + std::to_string(amount) + " " + reason);
  };
  host.AddStars = [](int amount, const std::string& reason) {
    g_stars += amount;
    Note("AddStars " + std::to_string(amount) + " " + reason);
  };
  host.GetStars = [] { return g_stars.Get(); };
  host.CloseExternalApp = [](const std::string&) { Note("CloseExternalApp"); };
  host.GetAppContext = [] { return TestContext(); };
  host.OpenQRService = [](VTExternal::Callback onExit, VTExternal::VT_EI_OnQRScanSuccess, VTExternal::Callback) {
    Note("OpenQRService: no camera here");
    if (onExit) onExit();
  };
  host.TrackAnalyticsEvent = [](const std::string& category, const std::string& action, const std::string& label,
                                std::optional<int>) { Note("TrackAnalyticsEvent " + category + "/" + action + "/" + label); };
  host.OpenAvatar = [](VTExternal::Callback onShow, engine::Component*, const std::string&, engine::ScreenOrientation) {
    if (onShow) onShow();
  };
  host.AddStarsAvatar = [](int amount, engine::Vector3, const std::string&, engine::Component*,
                           VTExternal::Callback onComplete) {
    g_stars += amount;
    if (onComplete) onComplete();
  };
  host.UseStarsAvatar = [](int amount, engine::Vector3, const std::string&, engine::Component*,
                           VTExternal::Callback onComplete) {
    g_stars = std::max(0, g_stars - amount);
    if (onComplete) onComplete();
  };
  host.CloseAvatar = [] {};
  host.OpenScene = [](const std::string& sceneName, VTExternal::Callback onFinish, bool) {
    engine::Engine::Current().SceneLoader().LoadScene(sceneName);
    if (onFinish) onFinish();
  };
  host.ClearMemory = [] {};
  host.GetLocalizedString = [](const std::string& key, const std::string&) { return key; };
  host.RequestPermission = [](VTExternal::RequestPermissionType, VTExternal::Callback onAccepted,
                              VTExternal::Callback) {
    if (onAccepted) onAccepted();
  };
}

void VTInterfaceTester::InstallForPlayRoom() {
  PlayRoomStore::StandAloneHost = [](const std::string& saveFolder) {
    Initialize();
    SaveFolder = saveFolder;
  };
}

void VTInterfaceTester::InstallForPainting() {
  VTPaintEngine::StandAloneHost = [](const std::string& saveFolder) {
    Initialize();
    SaveFolder = saveFolder;
  };
}

void VTInterfaceTester::InstallForPlanet() {
  Planet::PlanetStore::StandAloneHost = [](const std::string& saveFolder) {
    Initialize();
    SaveFolder = saveFolder;
  };
}

}  // namespace vta
