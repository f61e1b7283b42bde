#include "app/AppRegistration.h"

namespace vta {

void RegisterAll(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates) {
  (void)templates;
  // The first scene. Start-up fills it as the shell grows.
  scenes.Register("BootstrapScene", [](engine::Scene&) {});
}

}  // namespace vta
