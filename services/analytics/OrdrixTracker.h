#pragma once
// The in-house analytics SDK's entry point: a component of the first scene, kept across scene loads, with
// at most one instance (a later one destroys its own scene object). Start-up initialises it once:
//
//   Ordrix::OrdrixTracker::InitializeTracker(DeviceUtils::GetCountryCode(), AppEnvironment::Live, AppOS::Android);
//   Ordrix::OrdrixTracker::TrackEvent("Button Click", "Main Menu", "QR", "");

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "services/analytics/Constants.h"

#include "engine/core/EngineState.h"

namespace Ordrix {

class EventManager;

class OrdrixTracker : public engine::Component {
 public:
  // Settings, set on the component (lower bounds are applied when the tracker is initialised).
  std::string ApplicationID;
  // The analytics server's collection address.
  std::string ServerURL;
  int DispatchPeriod = 30;    // seconds, at least 30
  int DispatchMinEvents = 1;  // at least 1
  bool DryRun = false;
  int SessionTimeout = 1800;  // seconds, at least 60

  // Throws std::logic_error when no tracker component exists.
  static void InitializeTracker(const std::string& country, AppEnvironment environment, AppOS appOS);
  // Throws std::logic_error("Tracker has not been initialized, use InitializeTracker first.") before
  // InitializeTracker.
  static void TrackEvent(const std::string& category, const std::string& action, const std::string& label,
                         const std::string& value);
  // ("QR Scan", the type's name, the code, "").
  static void TrackQRCode(EventQRType eventType, const std::string& qrCode);

  static OrdrixTracker* Instance() { return s_Instance; }
  static bool Initialized() { return s_Initialized; }
  static EventManager* Manager() { return s_EventManager.Get().get(); }

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:

  static inline engine::EngineLocal<OrdrixTracker*> s_Instance{nullptr};
  static inline engine::EngineLocal<std::shared_ptr<EventManager>> s_EventManager;
  static inline engine::EngineLocal<bool> s_Initialized{false};
};

}  // namespace Ordrix
