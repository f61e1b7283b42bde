#pragma once
// The shell's object templates ("Templates/MessageBox", "Templates/SleepLock", ...), built in code with the
// fields their editor set. The app calls this once at start.

#include "engine/core/Scene.h"

namespace vta {

void RegisterShellTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
