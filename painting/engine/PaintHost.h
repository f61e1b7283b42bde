#pragma once
// What the painting activities ask of their host, in one place: the context (installing the substitute
// host when the activity runs alone), analytics and closing.

#include <functional>
#include <optional>
#include <string>

#include "framework/VTExternal/VTAppContextData.h"

namespace VTPaintEngine {

// Set by the app's registration (or a test) to the substitute host's installer; it fills the host
// interface and takes the activity's stand-alone save folder.
inline std::function<void(const std::string& saveFolder)> StandAloneHost;

// The host's context. Without a host (no GetAppContext) the substitute host is installed first with
// `saveFolder`; with no substitute either, a context of child 1 saving under
// <persistent data>/ContentManager/<saveFolder>/ is used.
VTExternal::VTAppContextData ReadHostContext(const std::string& saveFolder);
// The host's analytics event; nothing when the host has none.
void TrackAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label,
                         std::optional<int> value);
// Hands the game data back to the host and closes the activity; logged when the host cannot close it.
void CloseExternalApp(const std::string& gameData);

}  // namespace VTPaintEngine
