#pragma once
// What the app and the developer tools put into the studio kit for both games, beside the host interface.
//
// A studio module opened without the app finds the host interface's GetAppContext unset. Before it asks for
// its context it calls EnsureHost with its save folder and the name of its resources bundle; the developer
// tools put the substitute host into StandAloneHost (it fills the host interface, the module's save folder
// and its resources), so the module then runs as it does in the app.

#include <functional>
#include <string>

namespace Tessant::StudioKit {

// Installed by the developer tools; empty in a program without them.
inline std::function<void(const std::string& saveFolder, const std::string& resourcesBundle)> StandAloneHost;

// Nothing when the host gives a context; otherwise StandAloneHost. True when a context is there afterwards
// (an error in the log when not).
bool EnsureHost(const std::string& saveFolder, const std::string& resourcesBundle);

// Installed by the app: shows its parent gate and calls `onPassed` once a grown-up has passed it.
inline std::function<void(std::function<void()> onPassed)> ParentGate;

// Runs `action` behind the parent gate; without a gate it does not run (an error in the log).
void BehindParentGate(std::function<void()> action);

}  // namespace Tessant::StudioKit
