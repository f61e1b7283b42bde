/*
 * Sends the modules' notes to the engine log, choosing debug or info level at each call from one
 * shared quiet flag.
 */
#include "studiokit/app/ModuleLog.h"

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"

namespace Tessant::StudioKit::ModuleLog {

namespace {
engine::EngineLocal<bool> g_quiet{false};
}

void SetQuiet(bool quiet) { g_quiet = quiet; }
bool Quiet() { return g_quiet.Get(); }

void Info(std::string_view message) {
  engine::Log::Write(g_quiet.Get() ? engine::LogLevel::Debug : engine::LogLevel::Info, message);
}

}  // namespace Tessant::StudioKit::ModuleLog
