#pragma once
// The app-service launcher: opens the camera and video services with their contexts, asks the device for
// run-time permissions strictly one request at a time (oldest first, one started per frame), and hands out
// the avatar models of the shipped avatar bundle. It fills the host operations OpenQRService and
// RequestPermission when it is created.
//
//   AppServiceManager::OpenCamService(onExit, onScan, onDenied);    // QR scan, asks for the camera first
//   AppServiceManager::RequestPermission(RequestPermissionType::Micro, onAccepted, onDenied);
//
// It lives in the first scene (built from "Templates/AppServiceManager" with the shipped list
// "Content/AppServiceManager.json") and survives scene loads.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "appbase/model/AppServiceInfo.h"
#include "appbase/model/PermissionRequestData.h"
#include "engine/core/Scene.h"
#include "framework/Toolkit/ComponentSingleton.h"
#include "framework/VTExternal/RequestPermissionType.h"
#include "services/accounts/VTAvatarDictionary.h"

namespace engine {
class AssetBundle;
}

namespace vta {


class AppServiceManager : public ComponentSingleton<AppServiceManager> {
 public:
  using Callback = std::function<void()>;
  using ScanSuccessCallback = std::function<void(const std::string& code)>;

  static constexpr const char* TemplatePath = "Templates/AppServiceManager";
  static constexpr const char* ResourcePath = "Content/AppServiceManager.json";
  static constexpr const char* NotInitializedError = "Tried to access non initialized App service!";
  static constexpr const char* NoCameraMessage = "NO_CAMERA_AUTHORIZED";

  // The template the first scene builds the launcher from, filled from the shipped list.
  static void RegisterTemplate(engine::TemplateRegistry& templates);
  // Reads the shipped list (service descriptors, avatar dictionaries, avatar bundle name) into `manager`;
  // false (with an error logged) when it is missing or unreadable.
  static bool LoadShipped(AppServiceManager& manager);

  // The device's name of a permission: "android.permission.CAMERA", "...RECORD_AUDIO",
  // "...WRITE_EXTERNAL_STORAGE"; empty for any other value.
  static std::string GetAndroidPermission(VTExternal::RequestPermissionType type);

  // How the device answers a permission request (the check for a granted permission and the system
  // dialog in one): calls `answer` once, with true on consent. By default the device stand-in
  // engine::Permissions answers. Tests replace it; reset at shutdown.
  using PermissionAsker = std::function<void(VTExternal::RequestPermissionType type, std::function<void(bool)> answer)>;
  static void SetPermissionAsker(PermissionAsker asker);

  void Initialize() override;
  void Update() override;

  // Opens a service: stores `context` in its descriptor, asks for its permission first when `askPermission`
  // is set and it requires one (`onDenied` runs on refusal), then dispatches VTOpenAppService. Throws
  // std::runtime_error for a service not in the list or one without a scene name.
  void OpenService(AppServiceType type, std::shared_ptr<IAppServiceContext> context, Callback onDenied,
                   bool askPermission);

  // The camera service scanning a code (host operation 6).
  static void OpenCamService(Callback onExit, ScanSuccessCallback onScanSuccessExit, Callback onPermissionDenied);
  // Whether this build holds the service's scene (a service whose module is not built yet has none), so
  // a button can say so instead of opening an empty screen.
  static bool ServiceIsPresent(AppServiceType type);
  // The camera service running the AR game of a surprise; a refused camera shows "NO_CAMERA_AUTHORIZED".
  static void OpenARGameService(int surpriseID, bool askForPermission);
  // The camera service reopened on the fallback view of the AR game; never asks for the camera.
  static void SwitchARtoFallback(int surpriseID);

  // Queues a permission request (host operation 24). A camera request without a denial callback shows
  // "NO_CAMERA_AUTHORIZED" when refused; others keep a missing one missing. Without a launcher the
  // device is asked at once.
  static void RequestPermission(VTExternal::RequestPermissionType permissionType, Callback onAccepted,
                                Callback onDenied);
  // Adds a request to the queue as it is.
  void AskPermission(VTExternal::RequestPermissionType permissionType, Callback onAccepted, Callback onDenied);

  static bool HasPermission(VTExternal::RequestPermissionType) { return true; }
  static bool HasUsagePermission(VTExternal::RequestPermissionType) { return true; }

  // The object template (its resource path) of the child's full or simple avatar model; empty when the
  // dictionary has no entry, the avatar bundle does not open or has no such template.
  std::string GetAvatar(AvatarModelType type);
  std::string GetSimpleAvatar(AvatarModelType type);

  // Waiting requests (the one being answered is no longer among them).
  size_t PendingRequests() const { return m_RequestQueue ? m_RequestQueue->size() : 0; }
  bool ProcessingPermission() const { return m_ProcessingPermission; }

  AppServiceDatabase m_ServiceDB;
  VTAvatarDictionary m_AvatarDictionary;
  VTAvatarDictionary m_AvatarSimpleDictionary;
  std::string m_AvatarBundleName;

 private:
  std::string AvatarFrom(const VTAvatarDictionary& dictionary, AvatarModelType type);
  void Answer(PermissionRequestData request);

  std::shared_ptr<engine::AssetBundle> m_AvatarBundle;
  std::optional<std::deque<PermissionRequestData>> m_RequestQueue;
  bool m_ProcessingPermission = false;
};

}  // namespace vta
