#pragma once
// Object templates of the content area.

#include "engine/Scene.h"

namespace vta {

void RegisterContentTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
