/*
 * Passes device permission requests to one replaceable handler. SetPermissionAsker stores it in a
 * function-local static that RequestPermission reads on each call; with none stored, the request
 * is granted before RequestPermission returns.
 */
#include "content/AppServiceManager.h"

#include <memory>
#include <utility>

#include "engine/Engine.h"
#include "shell/MessageBox.h"

namespace vta {

namespace {
AppServiceManager::PermissionAsker& Asker() {
  static AppServiceManager::PermissionAsker asker;
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    // Registered once, on first use; the hook's own call to Asker() finds the flag set and just
    // clears the handler.
    engine::Engine::AtShutdown([] { Asker() = nullptr; });
  }
  return asker;
}
}  // namespace

void AppServiceManager::SetPermissionAsker(PermissionAsker asker) { Asker() = std::move(asker); }

void AppServiceManager::RequestPermission(VTExternal::RequestPermissionType permissionType, Callback onAccepted,
                                          Callback onDenied) {
  if (permissionType == VTExternal::RequestPermissionType::Camera && !onDenied) {
    onDenied = [] {
      if (MessageBox* box = MessageBox::Instance()) box->ShowMessage("NO_CAMERA_AUTHORIZED", {}, {}, 1.3f);
    };
  }
  // The callbacks are moved into the answer, so an asker may keep it and call it after
  // RequestPermission has returned.
  auto answer = [onAccepted = std::move(onAccepted), onDenied = std::move(onDenied)](bool granted) {
    if (granted) {
      if (onAccepted) onAccepted();
    } else if (onDenied) {
      onDenied();
    }
  };
  if (PermissionAsker& asker = Asker()) {
    asker(permissionType, std::move(answer));
  } else {
    answer(true);
  }
}

}  // namespace vta
