/*
 * Searches the existing components on each call, so a guide takes part without registering.
 */
#include "appbase/dialogs/Guide.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace vta {

bool IGuide::AnyOtherGuiding(const IGuide* except) {
  if (!engine::Engine::Exists()) return false;
  // IGuide is not itself a component type, hence the cast on each one.
  for (engine::Component* c : engine::FindObjectsOfType<engine::Component>())
    if (const auto* guide = dynamic_cast<const IGuide*>(c); guide && guide != except && guide->IsGuiding()) return true;
  return false;
}

}  // namespace vta
