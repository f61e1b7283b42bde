#pragma once
// The studio modules' own notes. A module keeps them quiet while it runs (they go out at the debug level,
// seen with `--log-level debug`) without touching the engine log, so the app's messages, and the module's
// warnings and errors, still reach every sink.

#include <string_view>

namespace Tessant::StudioKit::ModuleLog {

// A module quietens its notes when it starts (the default is not quiet).
void SetQuiet(bool quiet);
bool Quiet();
// A note: at the info level, or the debug level while quiet.
void Info(std::string_view message);

}  // namespace Tessant::StudioKit::ModuleLog
