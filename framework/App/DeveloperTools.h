#pragma once
// Developer-only panels and the diagnostics console exist only when this setting is on: off in a child's
// app, on in tests and developers' runs (`--set developer.tools=true`).

#include "engine/io/Settings.h"

namespace vta {

inline constexpr const char* DeveloperToolsSetting = "developer.tools";

inline bool DeveloperToolsOn() { return engine::Settings::GetBool(DeveloperToolsSetting, false); }

}  // namespace vta
