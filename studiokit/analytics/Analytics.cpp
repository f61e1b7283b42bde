/*
 * Passes an analytics event to the host, looking the operation up at each call, so one installed
 * later serves the next event.
 */
#include "studiokit/analytics/Analytics.h"

#include "framework/VTExternal/VTExternalInterface.h"

namespace Tessant::StudioKit {

void SendAnalyticsEvent(const char* category, const std::string& action, const std::string& label,
                        std::optional<int> value) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.TrackAnalyticsEvent) host.TrackAnalyticsEvent(category, action, label, value);
}

}  // namespace Tessant::StudioKit
