#pragma once
// One waiting permission request of the launcher's queue.

#include <functional>

#include "framework/VTExternal/RequestPermissionType.h"

namespace vta {

struct PermissionRequestData {
  VTExternal::RequestPermissionType PermissionType = VTExternal::RequestPermissionType::Camera;
  // Either may be empty.
  std::function<void()> OnAccepted;
  std::function<void()> OnDenied;
};

}  // namespace vta
