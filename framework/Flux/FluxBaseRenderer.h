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

// A renderer of one component store that does the registering itself: it registers when it starts and,
// when destroyed, unregisters once and only while the store still exists. A subclass that has its own
// Start or OnDestroy calls these.
template <class Store>
class FluxStoreRenderer : public FluxBaseRenderer {
 public:
  void Start() override {
    Store::Instance()->RegisterObserver(this);
    m_registered = true;
  }
  void OnDestroy() override {
    if (m_registered && Store::InstanceExists()) Store::Instance()->UnregisterObserver(this);
    m_registered = false;
  }

 private:
  bool m_registered = false;
};

}  // namespace Flux
