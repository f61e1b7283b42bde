/*
 * Starts routines on the shared runner object, which the registered template creates with its
 * component.
 */
#include "framework/Toolkit/RoutineRunner.h"

namespace vta {

RoutineRunner* RoutineRunner::Runner() {
  RoutineRunner* runner = Instance();
  // Throwing here lets callers use the pointer unchecked.
  if (!runner) throw std::runtime_error("The routine runner is not available");
  return runner;
}

engine::TaskHandle RoutineRunner::RunIgnoreResult(engine::Routine routine) {
  return Runner()->StartCoroutine(std::move(routine));
}

engine::Routine RoutineRunner::Run(engine::Routine routine) {
  // Reached only when the returned routine is advanced, so a missing runner throws there.
  engine::TaskHandle handle = Runner()->StartCoroutine(std::move(routine));
  co_yield handle;
}

void RegisterToolkitTemplates(engine::TemplateRegistry& templates) {
  templates.Register("Templates/Routine Runner", [](engine::SceneObject& root) { root.AddComponent<RoutineRunner>(); });
}

}  // namespace vta
