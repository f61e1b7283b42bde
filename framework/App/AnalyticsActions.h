#pragma once
// The actions by which any feature reports analytics; the analytics store handles them.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/App/AnalyticsTrackEvent.h"
#include "framework/Flux/FluxInterfaces.h"

namespace vta {

// Reports an event: from the host's TrackAnalyticsEvent, SurpriseLand, the camera and video services and
// the AR games. The AR letters game's store reads it too.
class TrackAnalyticsEventAction : public Flux::IFluxAction {
 public:
  TrackAnalyticsEventAction() = default;
  explicit TrackAnalyticsEventAction(std::shared_ptr<AnalyticsTrackEvent> event) : Event(std::move(event)) {}
  std::shared_ptr<AnalyticsTrackEvent> Event;
};

// Reports a screen view within the active content.
class TrackAnalyticsScreenAction : public Flux::IFluxAction {
 public:
  TrackAnalyticsScreenAction() = default;
  explicit TrackAnalyticsScreenAction(std::string screenName) : ScreenName(std::move(screenName)) {}
  TrackAnalyticsScreenAction(std::string screenName, std::map<int, std::string> dimensions)
      : ScreenName(std::move(screenName)), Dimensions(std::move(dimensions)) {}
  std::string ScreenName;
  // May be absent.
  std::optional<std::map<int, std::string>> Dimensions;
};

// A QR code was scanned and accepted by the camera service.
class TrackQRScan : public Flux::IFluxAction {
 public:
  TrackQRScan() = default;
  TrackQRScan(std::string action, std::string code) : Action(std::move(action)), Code(std::move(code)) {}
  std::string Action;
  std::string Code;
};

}  // namespace vta
