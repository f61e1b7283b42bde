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
//
// Deactivation unregisters from the stores this observer registered with, without asking Store() or
// Stores() again: during a scene unload a scene-bound store may already be gone, and asking for its
// Instance() then would build a new store. A component store destroyed meanwhile is skipped.

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxInterfaces.h"

namespace Flux {

namespace detail {
// The stores an observer component registered with; a store that is a component is held weakly too.
class RegisteredStores {
 public:
  void Add(IFluxStore* store);
  void Remove(IFluxStore* store);
  // Unregisters `observer` from every remembered store still alive, and forgets them all.
  void UnregisterAll(IFluxStoreObserver* observer);

 private:
  struct Entry {
    IFluxStore* store;
    std::weak_ptr<engine::LifeToken> life;
    bool isComponent;
  };
  std::vector<Entry> m_stores;
};
}  // namespace detail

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

 private:
  detail::RegisteredStores m_registeredIn;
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

 private:
  detail::RegisteredStores m_registeredIn;
};

}  // namespace Flux
