/*
 * Gives the app static calls for recording events and ties the event manager's life to one scene
 * component. Awake claims the instance, InitializeTracker builds the manager from that component's
 * settings, and TrackEvent forwards to it. Pause and destroy notices are passed on by the claiming
 * instance alone.
 */
#include "services/analytics/OrdrixTracker.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/analytics/EventManager.h"

namespace Ordrix {

void OrdrixTracker::Awake() {
  if (s_Instance && s_Instance != this) {
    // The duplicate leaves s_Instance untouched, so its own OnDestroy later does not shut down the
    // running manager.
    engine::Destroy(&Object());
    return;
  }
  s_Instance = this;
  engine::DontDestroyOnLoad(&Object());
}

void OrdrixTracker::InitializeTracker(const std::string& country, AppEnvironment environment, AppOS appOS) {
  OrdrixTracker* tracker = s_Instance;
  if (!tracker)
    throw std::logic_error(
        "No OrdrixTracker in the scene: add an object with the OrdrixTracker component to the bootstrap scene.");
  engine::Log::Info(std::string("Initializing Ordrix SDK: ") + Constants::SDKVersion);
  // The raised values are written back to the component: a period of 10 becomes 30, and a timeout
  // of 45 becomes 60.
  if (tracker->DispatchPeriod < 30) tracker->DispatchPeriod = 30;
  if (tracker->DispatchMinEvents <= 0) tracker->DispatchMinEvents = 1;
  if (tracker->SessionTimeout < 60) tracker->SessionTimeout = 60;

  // A second initialisation replaces the manager; the first one is stopped and saved, so two loops never
  // send the same events.
  if (s_EventManager) s_EventManager->Destroy();
  // Created after the old manager has saved, because Initialize loads the same file and continues
  // from its contents.
  s_EventManager = std::make_shared<EventManager>();
  s_EventManager->Initialize(country, tracker->ApplicationID, environment, appOS, tracker->ServerURL,
                             tracker->DispatchPeriod, tracker->SessionTimeout, tracker->DispatchMinEvents,
                             tracker->DryRun);
  s_Initialized = true;
}

void OrdrixTracker::TrackEvent(const std::string& category, const std::string& action, const std::string& label,
                               const std::string& value) {
  // Also throws after the tracker component has been destroyed, since OnDestroy resets both.
  if (!s_Initialized || !s_EventManager)
    throw std::logic_error("Tracker has not been initialized, use InitializeTracker first.");
  s_EventManager->RegisterEvent(category, action, label, value);
}

void OrdrixTracker::TrackQRCode(EventQRType eventType, const std::string& qrCode) {
  TrackEvent(Constants::QRCode, ToString(eventType), qrCode, "");
}

void OrdrixTracker::OnApplicationPause(bool paused) {
  if (s_Instance == this && s_EventManager) s_EventManager->OnApplicationStateChanged(paused);
}

void OrdrixTracker::OnDestroy() {
  if (s_Instance != this) return;
  if (s_EventManager) s_EventManager->Destroy();
  // Drops this reference; the update loop holds another until it next wakes and ends.
  s_EventManager = nullptr;
  s_Initialized = false;
  s_Instance = nullptr;
}

}  // namespace Ordrix
