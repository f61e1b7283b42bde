#pragma once
// The action framework's interfaces. Actions and refresh events are small data classes told apart by type
// (dynamic_cast); many actions are both, and a store passes the action itself on as the event. They travel
// as shared pointers, so an observer may keep one beyond the call. A null action or event is allowed.

#include <memory>

namespace Flux {

// Marker of anything that can be dispatched.
class IFluxAction {
 public:
  virtual ~IFluxAction() = default;
};

// Marker of a refresh event that a store passes to its observers.
class IFluxEvent {
 public:
  virtual ~IFluxEvent() = default;
};

using ActionPtr = std::shared_ptr<IFluxAction>;
using EventPtr = std::shared_ptr<IFluxEvent>;

class IFluxStoreObserver {
 public:
  virtual ~IFluxStoreObserver() = default;
  // A null event means that the state changed and everything is to be re-read.
  virtual void Refresh(EventPtr refreshEvent) = 0;
};

// Marker of observers that draw.
class IFluxRenderer : public virtual IFluxStoreObserver {};
// Marker of observers that do not draw (an interface despite its name).
class FluxBaseWorker : public virtual IFluxStoreObserver {};

class IFluxStore {
 public:
  IFluxStore() = default;
  // A copy is a store of its own, with its own lifetime.
  IFluxStore(const IFluxStore&) {}
  IFluxStore& operator=(const IFluxStore&) { return *this; }
  virtual ~IFluxStore() = default;
  // Expires when the store object is destroyed; a dispatch that holds the store skips it from then on.
  std::weak_ptr<const void> Lifetime() const { return m_lifetime; }
  // The store's key in its dispatcher and its place in the dispatch order.
  virtual int FluxStoreID() const = 0;
  virtual void OnDispatch(ActionPtr action) = 0;
  virtual void RegisterObserver(IFluxStoreObserver* observer) = 0;
  virtual void UnregisterObserver(IFluxStoreObserver* observer) = 0;

 private:
  std::shared_ptr<const void> m_lifetime = std::make_shared<const bool>(true);
};

class IFluxDispatcher {
 public:
  virtual ~IFluxDispatcher() = default;
  virtual void RegisterStore(IFluxStore* store) = 0;
  virtual void UnregisterStore(IFluxStore* store) = 0;
};

// Type test of an action or event: the typed pointer, or null.
template <class T, class P>
std::shared_ptr<T> As(const std::shared_ptr<P>& p) {
  return std::dynamic_pointer_cast<T>(p);
}

template <class T, class P>
bool Is(const std::shared_ptr<P>& p) {
  return dynamic_cast<T*>(p.get()) != nullptr;
}

}  // namespace Flux
