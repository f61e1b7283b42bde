#pragma once
// The substitute host for a content module started without the app. A module that finds the host
// interface's GetAppContext unset runs alone and, in this order:
//
//   VTInterfaceTester::Instance().Initialize();
//   VTInterfaceTester::Instance().SaveFolder = "Planet";
//   VTAppContextData context = VTExternalInterface::Instance().GetAppContext();
//
// Initialize installs test operations into sixteen of the interface's fields (stars, closing, the context,
// the QR and video services, analytics, the avatar operations, scenes, memory, localized strings and
// permissions) and leaves the other twenty as they were. The tester keeps a star balance (500 at first, no
// lower bound) and hands out a fixed test context whose save folder is
// <persistent data>/ContentManager/<SaveFolder>/ ("TestContent" when the module names none), created on each
// call. Its state lives as long as the running engine, so it survives scene loads.
//
// The tester's members are static, so `VTInterfaceTester::Initialize()` and
// `VTInterfaceTester::Instance().Initialize()` are the same call.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineState.h"
#include "engine/core/Ref.h"
#include "engine/device/screen/ScreenOrientation.h"
#include "engine/math/Math.h"
#include "framework/VTExternal/ExternalVideoItem.h"
#include "framework/VTExternal/HostObject.h"
#include "framework/VTExternal/RequestPermissionType.h"
#include "framework/VTExternal/VTAppContextData.h"

namespace engine {
class Component;
}

namespace vta {

class VTInterfaceTester {
 public:
  // The one tester.
  static VTInterfaceTester& Instance();

  // The test child's star balance.
  static inline engine::EngineLocal<int> StarCount{500};
  // The module's folder under the test save root; empty until a module (or GetAppContext) sets it.
  static inline engine::EngineLocal<std::string> SaveFolder;
  // The asset-bundle file that LoadResource and LoadResourceAsync read (a developer sets it).
  static inline engine::EngineLocal<std::string> ResourcebundlePath;
  // The component on which LoadResourceAsync runs its frame task (a developer sets it).
  static inline engine::EngineLocal<engine::Ref<engine::Component>> OwnerComponent;
  // A setting of the tester's own type; nothing reads it.
  static inline engine::EngineLocal<VTInterfaceTester*> Config{nullptr};

  // Installs the sixteen test operations (fresh ones on each call; the balance and folder stay).
  static void Initialize();

  // The test operations.
  static void UseStars(int amount, const std::string& reason);
  static void AddStars(int amount, const std::string& reason);
  static int GetStars();
  static void CloseExternalContent(const std::string& gameData);
  // English ("EN"), "UK", child 1 aged 3, "M", and the save path of SaveFolder.
  static VTExternal::VTAppContextData GetAppContext();
  static void OpenQRService(std::function<void()> onExit, std::function<void(const std::string&)> onScanSuccess,
                            std::function<void()> onPermissionDenied);
  static void OpenVideoService(const std::vector<VTExternal::ExternalVideoItem>& videoList, bool loop,
                               std::function<void()> onExit);
  static void TrackAnalytics(const std::string& category, const std::string& action, const std::string& label,
                             std::optional<int> value);
  static void OpenAvatarRenderer(std::function<void()> onShow, engine::Component* caller,
                                 const std::string& layerName, engine::ScreenOrientation orientation);
  static void AddStarsAvatar(int amount, engine::Vector3 position, const std::string& reason,
                             engine::Component* caller, std::function<void()> onComplete);
  static void UseStarsAvatar(int amount, engine::Vector3 position, const std::string& reason,
                             engine::Component* caller, std::function<void()> onComplete);
  static void CloseAvatarRenderer();
  // Loads the scene alone, without a curtain, then calls onFinish (a module that waits for its scene, as
  // the photo safari's scene loader does, would otherwise stay where it is).
  static void OpenScene(const std::string& sceneName, std::function<void()> onFinish, bool hideTransition);
  static void ClearMemory();
  static std::string GetLocalizedString(const std::string& key, const std::string& langCode);
  // Grants every permission at once.
  static void RequestPermission(VTExternal::RequestPermissionType type, std::function<void()> onAccepted,
                                std::function<void()> onDenied);

  // Not installed: an asset of the bundle file at ResourcebundlePath, or none.
  static VTExternal::HostObject LoadResource(const std::string& resourceName);
  // Not installed: the same, loaded by a frame task on OwnerComponent (onLoaded(none) without one).
  static void LoadResourceAsync(const std::string& resourceName, std::function<void(VTExternal::HostObject)> onLoaded);

  // Shorthands kept for the modules' tests: the balance, and the context without installing anything.
  static int Stars() { return GetStars(); }
  static VTExternal::VTAppContextData TestContext() { return GetAppContext(); }

  // Hubs that look for a substitute host when they run alone install it through these.
  static void InstallForPlayRoom();
  static void InstallForPainting();
  static void InstallForPlanet();
  static void InstallForPhysicsDrawings();
  // The music game and the photo safari (the studio kit's hook), with their shipped resources bundles.
  static void InstallForStudioGames();

 private:
  VTInterfaceTester() = default;
};

}  // namespace vta
