#pragma once
// A refresh callback bound to one observer's Refresh. Two callbacks are equal when they are bound to the
// same observer, which is how a store finds the entry to remove when the observer unregisters.

#include "framework/Flux/FluxInterfaces.h"

namespace Flux {

struct RefreshCallback {
  IFluxStoreObserver* target = nullptr;

  void operator()(const EventPtr& refreshEvent) const { target->Refresh(refreshEvent); }
  bool operator==(const RefreshCallback& other) const { return target == other.target; }
};

}  // namespace Flux
