#pragma once
// An observer component that registers itself with its store, or with each of several stores, every time
// it is activated (OnEnable), and unregisters the same way when deactivated (OnDisable), except while the
// application is quitting.
//
//   class StarsRenderer : public Flux::FluxBaseComponentRenderer {
//     Flux::IFluxStore* Store() override { return UserStore::Instance(); }
//     void Refresh(Flux::EventPtr e) override { ... }
//   };
//
// Stores() returning a list (even an empty one) takes the place of Store(). A derived renderer that needs
// OnEnable, OnDisable or OnApplicationQuit itself must call the base version.

#include <optional>
#include <vector>

#include "engine/SceneObject.h"
#include "framework/Flux/FluxInterfaces.h"

namespace Flux {

class FluxBaseComponentRenderer : public engine::Component, public IFluxRenderer {
 public:
  void Refresh(EventPtr refreshEvent) override = 0;
  virtual IFluxStore* Store() = 0;
  // The stores to observe instead of Store(); none by default.
  virtual std::optional<std::vector<IFluxStore*>> Stores() { return std::nullopt; }
  virtual void OnActivated();

  // Throws std::invalid_argument for a null store.
  void RegisterInStore(IFluxStore* store);
  // A null store is ignored.
  void UnregisterFromStore(IFluxStore* store);

  void OnEnable() override { OnActivated(); }
  void OnDisable() override;
  void OnApplicationQuit() override { m_QuittingApp = true; }

 protected:
  bool m_QuittingApp = false;
};

// The same for a non-drawing observer of exactly one store.
class FluxBaseComponentWorker : public engine::Component, public IFluxRenderer {
 public:
  void Refresh(EventPtr refreshEvent) override = 0;
  virtual IFluxStore* Store() = 0;
  virtual void OnActivated();

  void OnEnable() override { OnActivated(); }
  void OnDisable() override;
  void OnApplicationQuit() override { m_QuittingApp = true; }

 protected:
  bool m_QuittingApp = false;
};

}  // namespace Flux
