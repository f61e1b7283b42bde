/*
 * Checks for a host context, letting a substitute supply one, and passes adult-only actions to the
 * parent gate.
 */
#include "studiokit/app/HostHooks.h"

#include "engine/core/Log.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace Tessant::StudioKit {

bool EnsureHost(const std::string& saveFolder, const std::string& resourcesBundle) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.GetAppContext) return true;
  if (StandAloneHost) StandAloneHost(saveFolder, resourcesBundle);
  // Tested again because the substitute fills this same host object; its having run does not prove
  // that a context exists.
  if (host.GetAppContext) return true;
  engine::Log::Error(saveFolder + ": no host and no substitute host; the module runs without a context");
  return false;
}

void BehindParentGate(std::function<void()> action) {
  if (!ParentGate) {
    engine::Log::Error("An adult-only action was refused: there is no parent gate");
    return;
  }
  ParentGate(std::move(action));
}

}  // namespace Tessant::StudioKit
