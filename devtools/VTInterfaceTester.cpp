/*
 * Stands in for the app behind the external interface so that a content module can run alone.
 * Initialize fills the interface's function fields with lambdas that forward to the static methods
 * here, which share the star balance, save folder and bundle path. The InstallFor methods only
 * store a hook in a module's hub; when the hook is called with a folder name it runs Initialize
 * and sets SaveFolder, and for some modules also the bundle path and LoadResource. GetAppContext
 * reads SaveFolder when it is called, so the folder must be set before a module asks for its
 * context.
 */
#include "devtools/VTInterfaceTester.h"

#include "appbase/PlatformUtility.h"
#include "content/manager/BundleAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "geoquiz/PlanetStore.h"
#include "shapedrawing/physics/PDHost.h"
#include "painting/engine/PaintHost.h"
#include "playroom/PlayRoomStore.h"
#include "studiokit/app/HostHooks.h"

namespace vta {

// The function-local static is built on the first call. The object has no data of its own: the
// state sits in static members, so calls through it and calls on the class act on the same values.
VTInterfaceTester& VTInterfaceTester::Instance() {
  static VTInterfaceTester tester;
  return tester;
}

// The lambdas capture nothing because their targets are static, so no tester object has to be kept
// alive for them. LoadResource is not among the fields set here; the hooks that need it assign it
// after this call.
void VTInterfaceTester::Initialize() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  host.UseStars = [](int amount, const std::string& reason) { UseStars(amount, reason); };
  host.AddStars = [](int amount, const std::string& reason) { AddStars(amount, reason); };
  host.GetStars = [] { return GetStars(); };
  host.CloseExternalApp = [](const std::string& gameData) { CloseExternalContent(gameData); };
  host.GetAppContext = [] { return GetAppContext(); };
  host.OpenQRService = [](VTExternal::Callback onExit, VTExternal::VT_EI_OnQRScanSuccess onScan,
                          VTExternal::Callback onDenied) { OpenQRService(onExit, onScan, onDenied); };
  host.OpenVideoService = [](const std::vector<VTExternal::ExternalVideoItem>& videos, bool loop,
                             VTExternal::Callback onExit) { OpenVideoService(videos, loop, onExit); };
  host.TrackAnalyticsEvent = [](const std::string& category, const std::string& action, const std::string& label,
                                std::optional<int> value) { TrackAnalytics(category, action, label, value); };
  host.OpenAvatar = [](VTExternal::Callback onShow, engine::Component* caller, const std::string& layer,
                       engine::ScreenOrientation orientation) { OpenAvatarRenderer(onShow, caller, layer, orientation); };
  host.AddStarsAvatar = [](int amount, engine::Vector3 position, const std::string& reason, engine::Component* caller,
                           VTExternal::Callback onComplete) {
    AddStarsAvatar(amount, position, reason, caller, onComplete);
  };
  host.UseStarsAvatar = [](int amount, engine::Vector3 position, const std::string& reason, engine::Component* caller,
                           VTExternal::Callback onComplete) {
    UseStarsAvatar(amount, position, reason, caller, onComplete);
  };
  host.CloseAvatar = [] { CloseAvatarRenderer(); };
  host.OpenScene = [](const std::string& sceneName, VTExternal::Callback onFinish, bool hide) {
    OpenScene(sceneName, onFinish, hide);
  };
  host.ClearMemory = [] { ClearMemory(); };
  host.GetLocalizedString = [](const std::string& key, const std::string& langCode) {
    return GetLocalizedString(key, langCode);
  };
  host.RequestPermission = [](VTExternal::RequestPermissionType type, VTExternal::Callback onAccepted,
                              VTExternal::Callback onDenied) { RequestPermission(type, onAccepted, onDenied); };
}

// The balance may go negative: spending 600 of the initial 500 leaves -100, which GetStars then
// reports.
void VTInterfaceTester::UseStars(int amount, const std::string&) { StarCount = StarCount.Get() - amount; }

void VTInterfaceTester::AddStars(int amount, const std::string&) { StarCount = StarCount.Get() + amount; }

int VTInterfaceTester::GetStars() { return StarCount.Get(); }

void VTInterfaceTester::CloseExternalContent(const std::string&) {}

VTExternal::VTAppContextData VTInterfaceTester::GetAppContext() {
  VTExternal::VTAppContextData context;
  context.ChildID = 1;
  context.ChildAge = 3;
  context.Gender = "M";
  context.LanguageCode = "EN";
  context.CountryCode = "UK";
  // The default is written back to SaveFolder, not just used for this context, so later calls see
  // "TestContent" too. A module that sets its own folder afterwards has to ask for the context
  // again to get the new path.
  if (SaveFolder.Get().empty()) SaveFolder = "TestContent";
  const std::string path = engine::Application::PersistentDataPath() + "/ContentManager/" + SaveFolder.Get() + "/";
  if (!engine::Files::IsDirectory(path)) engine::Files::CreateDirectories(path);
  context.ContentSavePath = path;
  return context;
}

void VTInterfaceTester::OpenQRService(std::function<void()>, std::function<void(const std::string&)>,
                                      std::function<void()>) {}

void VTInterfaceTester::OpenVideoService(const std::vector<VTExternal::ExternalVideoItem>&, bool,
                                         std::function<void()>) {}

void VTInterfaceTester::TrackAnalytics(const std::string&, const std::string&, const std::string&,
                                       std::optional<int>) {}

void VTInterfaceTester::OpenAvatarRenderer(std::function<void()>, engine::Component*, const std::string&,
                                           engine::ScreenOrientation) {}

// Unlike AddStars, this leaves StarCount unchanged and does not run the completion callback.
void VTInterfaceTester::AddStarsAvatar(int, engine::Vector3, const std::string&, engine::Component*,
                                       std::function<void()>) {}

void VTInterfaceTester::UseStarsAvatar(int, engine::Vector3, const std::string&, engine::Component*,
                                       std::function<void()>) {}

void VTInterfaceTester::CloseAvatarRenderer() {}

// onFinish runs inside this call, straight after LoadScene returns, so the caller must have its
// state ready before it opens the scene.
void VTInterfaceTester::OpenScene(const std::string& sceneName, std::function<void()> onFinish, bool) {
  engine::Engine::Current().SceneLoader().LoadScene(sceneName, engine::LoadSceneMode::Single);
  if (onFinish) onFinish();
}

void VTInterfaceTester::ClearMemory() {
  // Assets are freed with their last holder; this asks for the unloading and does not wait for it.
  engine::Resources::UnloadUnusedAssets();
}

std::string VTInterfaceTester::GetLocalizedString(const std::string&, const std::string&) { return ""; }

// The answer arrives before this call returns, whatever the permission type, and the denied
// callback is not used.
void VTInterfaceTester::RequestPermission(VTExternal::RequestPermissionType, std::function<void()> onAccepted,
                                          std::function<void()>) {
  if (onAccepted) onAccepted();
}

// Opens and unloads the bundle on each call, using the path current at that moment. A bundle that
// cannot be opened gives an empty object.
VTExternal::HostObject VTInterfaceTester::LoadResource(const std::string& resourceName) {
  std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(ResourcebundlePath.Get());
  if (!bundle) return {};
  VTExternal::HostObject asset = LoadBundleAsset(*bundle, resourceName);
  // The asset is read before the unload and handed out after it, so the unload must leave loaded
  // assets usable; that is what passing false is for.
  bundle->Unload(false);
  return asset;
}

namespace {
// The parameters are taken by value because the coroutine outlives the call that starts it; a
// reference to the caller's name would dangle after the first yield.
engine::Routine LoadResourceRoutine(std::string resourceName, std::function<void(VTExternal::HostObject)> onLoaded) {
  std::shared_ptr<engine::AssetBundleCreateRequest> load =
      engine::LoadAssetBundleAsync(VTInterfaceTester::ResourcebundlePath.Get());
  co_yield load;
  // A missing bundle is reported through the callback as an empty object, so the requester gets an
  // answer on failure as well.
  if (!load->assetBundle) {
    if (onLoaded) onLoaded({});
    co_return;
  }
  // The asset is read on the next frame, as an asynchronous load completes.
  co_yield nullptr;
  VTExternal::HostObject asset = LoadBundleAsset(*load->assetBundle, resourceName);
  // The callback runs while the bundle is still open, and the unload follows. In LoadResource the
  // caller gets the asset only after the unload.
  if (onLoaded) onLoaded(asset);
  load->assetBundle->Unload(false);
}
}  // namespace

void VTInterfaceTester::LoadResourceAsync(const std::string& resourceName,
                                          std::function<void(VTExternal::HostObject)> onLoaded) {
  // A coroutine needs a component to run on. Without one the empty answer is given synchronously,
  // whereas a started load answers from a later step, so callers have to cope with both timings.
  engine::Component* owner = OwnerComponent.Get().Get();
  if (!owner) {
    engine::Log::Error("[VTInterfaceTester] LoadResourceAsync needs an OwnerComponent to run on");
    if (onLoaded) onLoaded({});
    return;
  }
  owner->StartCoroutine(LoadResourceRoutine(resourceName, std::move(onLoaded)));
}

// Nothing is installed yet at this point: the interface's fields change only when the hub calls
// the stored hook.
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
    // Magic paintings' pages are object templates of its resources bundle: a run without the app reads
    // them from the shipped bundle.
    if (saveFolder == "MagicPaintings") {
      ResourcebundlePath = engine::Application::StreamingAssetsPath() + "/Asset_Bundles/" +
                           PlatformUtility::GetPlatformName() + "/magicpaintings_resources";
      VTExternal::VTExternalInterface::Instance().LoadResource = LoadResource;
    }
  };
}

void VTInterfaceTester::InstallForPlanet() {
  Planet::PlanetStore::StandAloneHost = [](const std::string& saveFolder) {
    Initialize();
    SaveFolder = saveFolder;
  };
}

// This hook also receives the bundle's name, so one hook serves several modules. LoadResource
// reads the path at call time, which means that the module started last decides which bundle is
// used.
void VTInterfaceTester::InstallForStudioGames() {
  Tessant::StudioKit::StandAloneHost = [](const std::string& saveFolder, const std::string& resourcesBundle) {
    Initialize();
    SaveFolder = saveFolder;
    // The module's resources come from the bundle the app ships for it.
    ResourcebundlePath = engine::Application::StreamingAssetsPath() + "/Asset_Bundles/" +
                         PlatformUtility::GetPlatformName() + "/" + resourcesBundle;
    VTExternal::VTExternalInterface::Instance().LoadResource = LoadResource;
  };
}

// Sets only the test operations and the folder; the bundle path and LoadResource stay untouched.
void VTInterfaceTester::InstallForPhysicsDrawings() {
  VTPhysicsDrawings::StandAloneHost = [](const std::string& saveFolder) {
    Initialize();
    SaveFolder = saveFolder;
  };
}

}  // namespace vta
