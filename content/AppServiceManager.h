#pragma once
// The app-service launcher's permission requests, as far as the content host needs them.
//
// FIXME: only the permission request is here so far (the content host asks it before opening a module
// that needs a device permission). Opening the camera and video services, the one-request-at-a-time queue,
// its host-interface fields (OpenQRService, RequestPermission) and the avatar bundle come with the launcher.

#include <functional>

#include "framework/VTExternal/RequestPermissionType.h"

namespace vta {

class AppServiceManager {
 public:
  using Callback = std::function<void()>;
  // How the device answers a permission request: calls `answer` with true on consent. The default
  // consents at once (the stand-in device grants every permission); tests replace it. Reset at shutdown.
  using PermissionAsker = std::function<void(VTExternal::RequestPermissionType type, std::function<void(bool)> answer)>;
  static void SetPermissionAsker(PermissionAsker asker);

  // Asks for a permission; `onAccepted` runs on consent, `onDenied` on refusal. A camera request without a
  // denial callback shows "NO_CAMERA_AUTHORIZED" when refused.
  static void RequestPermission(VTExternal::RequestPermissionType permissionType, Callback onAccepted,
                                Callback onDenied);
  static bool HasPermission(VTExternal::RequestPermissionType) { return true; }
};

}  // namespace vta
