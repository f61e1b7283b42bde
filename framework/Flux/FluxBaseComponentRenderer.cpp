#include "framework/Flux/FluxBaseComponentRenderer.h"

#include <stdexcept>

namespace Flux {

void FluxBaseComponentRenderer::OnActivated() {
  if (auto stores = Stores()) {
    for (IFluxStore* store : *stores) RegisterInStore(store);
  } else {
    RegisterInStore(Store());
  }
}

void FluxBaseComponentRenderer::OnDisable() {
  if (m_QuittingApp) return;
  if (auto stores = Stores()) {
    for (IFluxStore* store : *stores) UnregisterFromStore(store);
  } else {
    UnregisterFromStore(Store());
  }
}

void FluxBaseComponentRenderer::RegisterInStore(IFluxStore* store) {
  if (!store) throw std::invalid_argument("RegisterInStore needs a store; " + Name() + " has none");
  store->RegisterObserver(this);
}

void FluxBaseComponentRenderer::UnregisterFromStore(IFluxStore* store) {
  if (store) store->UnregisterObserver(this);
}

void FluxBaseComponentWorker::OnActivated() {
  IFluxStore* store = Store();
  if (!store) throw std::invalid_argument("A worker needs a store; " + Name() + " has none");
  store->RegisterObserver(this);
}

void FluxBaseComponentWorker::OnDisable() {
  if (m_QuittingApp) return;
  if (IFluxStore* store = Store()) store->UnregisterObserver(this);
}

}  // namespace Flux
