#pragma once
// What the physics drawings ask of their host: the context (installing the substitute host when the
// activity runs alone), analytics and closing.

#include <functional>
#include <optional>
#include <string>

#include "framework/VTExternal/VTAppContextData.h"

namespace VTPhysicsDrawings {

// Set by the app's registration (or a test) to the substitute host's installer; it fills the host
// interface and takes the activity's stand-alone save folder.
inline std::function<void(const std::string& saveFolder)> StandAloneHost;

// The host's context. Without a host (no GetAppContext) the substitute host is installed first with
// `saveFolder`; with no substitute either, an empty context is used and a warning logged.
VTExternal::VTAppContextData ReadHostContext(const std::string& saveFolder);
// The host's analytics event under the physics drawings' category (or the one given); nothing when the host
// has none.
void TrackAnalyticsEvent(const std::string& action, const std::string& label);
void TrackAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label);
// Asks the host to close the activity, handing back no game data.
void CloseExternalApp();

}  // namespace VTPhysicsDrawings
