/*
 * Ties an observer's store registrations to its activation. Activating registers the observer and
 * remembers each store in RegisteredStores; deactivating walks that list to unregister. Once the
 * quit flag is set, deactivating leaves the stores untouched.
 */
#include "framework/Flux/FluxBaseComponentRenderer.h"

#include <algorithm>
#include <stdexcept>

namespace Flux {

namespace detail {

void RegisteredStores::Add(IFluxStore* store) {
  // A store is remembered once, so UnregisterAll calls it once even after repeated registration.
  for (const auto& entry : m_stores)
    if (entry.store == store) return;
  Entry entry{store, {}, false};
  // Only a store that is also an engine::Lifetime can be checked later; the others must outlive
  // their registration.
  if (auto* component = dynamic_cast<engine::Lifetime*>(store)) {
    entry.life = component->Token();
    entry.isComponent = true;
  }
  m_stores.push_back(std::move(entry));
}

void RegisteredStores::Remove(IFluxStore* store) {
  std::erase_if(m_stores, [store](const auto& entry) { return entry.store == store; });
}

void RegisteredStores::UnregisterAll(IFluxStoreObserver* observer) {
  // Taking the list first keeps the loop valid if a store calls back into Add or Remove.
  auto stores = std::move(m_stores);
  m_stores.clear();
  for (const Entry& entry : stores) {
    // A component store that was destroyed took its observer list with it.
    if (entry.isComponent) {
      // The raw store pointer may be used only while the token exists and is marked alive.
      auto token = entry.life.lock();
      if (!token || !token->alive) continue;
    }
    entry.store->UnregisterObserver(observer);
  }
}

}  // namespace detail

void FluxBaseComponentRenderer::OnActivated() {
  if (auto stores = Stores()) {
    for (IFluxStore* store : *stores) RegisterInStore(store);
  } else {
    RegisterInStore(Store());
  }
}

void FluxBaseComponentRenderer::OnDisable() {
  if (m_QuittingApp) return;
  m_registeredIn.UnregisterAll(this);
}

void FluxBaseComponentRenderer::RegisterInStore(IFluxStore* store) {
  if (!store) throw std::invalid_argument("RegisterInStore needs a store; " + Name() + " has none");
  store->RegisterObserver(this);
  // Remembered only after RegisterObserver returns, so nothing is recorded if it throws.
  m_registeredIn.Add(store);
}

void FluxBaseComponentRenderer::UnregisterFromStore(IFluxStore* store) {
  if (!store) return;
  store->UnregisterObserver(this);
  m_registeredIn.Remove(store);
}

void FluxBaseComponentWorker::OnActivated() {
  IFluxStore* store = Store();
  if (!store) throw std::invalid_argument("A worker needs a store; " + Name() + " has none");
  store->RegisterObserver(this);
  m_registeredIn.Add(store);
}

void FluxBaseComponentWorker::OnDisable() {
  if (m_QuittingApp) return;
  m_registeredIn.UnregisterAll(this);
}

}  // namespace Flux
