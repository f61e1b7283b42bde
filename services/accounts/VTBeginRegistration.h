#pragma once
// A parent registration was started in the parental dashboard: the user store keeps its RegisterInfo as
// the pending registration when both the address and the key pair are there. User store [3].

#include <memory>

#include "framework/App/VTActions.h"
#include "services/accounts/RegisterInfo.h"

namespace vta {

class VTBeginRegistration : public VTAction {
 public:
  VTBeginRegistration() = default;
  explicit VTBeginRegistration(std::shared_ptr<vta::RegisterInfo> registerInfo)
      : RegisterInfo(std::move(registerInfo)) {}
  std::shared_ptr<vta::RegisterInfo> RegisterInfo;
};

// The diagnostics console's reset of the guest's surprises. User store [3], for the guest only.
class DebugClearGuestSurprises : public VTAction {};

}  // namespace vta
