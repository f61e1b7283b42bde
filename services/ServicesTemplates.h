#pragma once
#include "engine/core/Scene.h"

namespace vta {
// Registers the object templates of the app-server client and the accounts.
void RegisterServicesTemplates(engine::TemplateRegistry& templates);
}  // namespace vta
