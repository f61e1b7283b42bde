#include "app/AppRegistration.h"

#include "framework/Toolkit/RoutineRunner.h"

namespace vta {

void RegisterAll(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  RegisterToolkitTemplates(templates);
  // The first scene. Start-up fills it as the shell grows.
  scenes.Register("BootstrapScene", [](engine::Scene&) {});
}

}  // namespace vta
