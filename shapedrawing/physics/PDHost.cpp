/*
 * Passes the activity's requests to callbacks on the shared host interface, checking that each one
 * is set before calling it. A missing callback leads to a warning, an empty context or no action,
 * so callers need no checks of their own.
 */
#include "shapedrawing/physics/PDHost.h"

#include <exception>

#include "engine/core/Log.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "shapedrawing/physics/PDStore.h"

namespace VTPhysicsDrawings {

VTExternal::VTAppContextData ReadHostContext(const std::string& saveFolder) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.GetAppContext && StandAloneHost) StandAloneHost(saveFolder);
  // Tested a second time because the substitute's installer may just have filled the callback in.
  // An exception from the host ends in the same empty context, so callers cannot tell the cases
  // apart.
  if (!host.GetAppContext) {
    engine::Log::Warning("[PhysicsDrawings] No host and no substitute host: running without a context");
    return {};
  }
  try {
    return host.GetAppContext();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[PhysicsDrawings] No app context: ") + e.what());
    return {};
  }
}

void TrackAnalyticsEvent(const std::string& action, const std::string& label) {
  TrackAnalyticsEvent(PDStore::AnalyticsCategory, action, label);
}

void TrackAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.TrackAnalyticsEvent) host.TrackAnalyticsEvent(category, action, label, std::nullopt);
}

void CloseExternalApp() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.CloseExternalApp) {
    host.CloseExternalApp(std::string());
  } else {
    engine::Log::Warning("[PhysicsDrawings] The host cannot close the activity");
  }
}

}  // namespace VTPhysicsDrawings
