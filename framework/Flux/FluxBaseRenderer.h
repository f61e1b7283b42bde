#pragma once
// The base of the app's screen observers. It registers nothing by itself: a renderer registers with its
// store when it starts (store.RegisterObserver(this), which calls Refresh(null) at once) and, when it is
// destroyed, unregisters once and only while the store still exists (InstanceExists), so that
// unregistering never creates a store. Refresh tests the event's type and ignores events it does not
// know; a null event means redraw everything.

#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxInterfaces.h"

namespace Flux {

class FluxBaseRenderer : public engine::Component, public IFluxRenderer {
 public:
  void Refresh(EventPtr refreshEvent) override = 0;
};

}  // namespace Flux
