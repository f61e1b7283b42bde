#pragma once
// The base of observers that do not draw; registers nothing by itself (see FluxBaseRenderer).

#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxInterfaces.h"

namespace Flux {

class FluxWorker : public engine::Component, public FluxBaseWorker {
 public:
  void Refresh(EventPtr refreshEvent) override = 0;
};

}  // namespace Flux
