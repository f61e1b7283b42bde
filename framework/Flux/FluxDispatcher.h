#pragma once
// The dispatcher: a singleton per concrete dispatcher class that holds stores by id and hands every action
// to each of them in ascending id order.
//
//   class VTDispatcher : public Flux::FluxDispatcher<VTDispatcher> {};
//   VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenContent>(...));
//
// Only Instance() creates the dispatcher (on first use, on any thread; it is never null). The thread that
// was the engine's main thread when it was created is the only one allowed to dispatch. Dispatch is
// synchronous and re-entrant: a store may dispatch from inside OnDispatch, and that inner dispatch runs to
// its end over its own snapshot before the outer one moves on. A store of the snapshot that was destroyed
// before its turn came (by an earlier store's handling) is skipped with the warning
// "<dispatcher type>: Tried to access store that is no longer available.".

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/util/TypeName.h"
#include "framework/Flux/FluxInterfaces.h"
#include "framework/Flux/FluxSingleton.h"

#include "engine/core/EngineState.h"

namespace Flux {

template <class T>
class FluxDispatcher : public IFluxDispatcher {
 public:
  // The dispatcher singleton, created on first use.
  static T& Instance();

  // Adds the store under its FluxStoreID; null is ignored. Throws when the id is taken.
  void RegisterStore(IFluxStore* store) override;
  // Removes whatever store is registered under store->FluxStoreID() (found by id, not by identity).
  void UnregisterStore(IFluxStore* store) override;
  // The store registered under that id, or null.
  virtual IFluxStore* GetStore(int type);

  // Hands the action to every registered store in ascending id order. From any thread but the main one the
  // action is dropped and the refusal logged as an exception. An exception of a store's OnDispatch
  // propagates to the caller; the stores after it miss the action.
  void Dispatch(const ActionPtr& action);

 protected:
  FluxDispatcher();
  ~FluxDispatcher() override = default;

 private:
  // The dispatcher of the running engine, destroyed with it: each engine starts with an empty store map.
  struct Slot {
    std::atomic<T*> instance{nullptr};
    ~Slot() { Destroy(instance.exchange(nullptr)); }
  };
  static Slot& S() { return engine::EngineState<Slot>(); }
  static void Destroy(T* dispatcher) { delete dispatcher; }
  void RebuildOrdered();

  // A store as a dispatch holds it: the store and its lifetime, so that one destroyed by an earlier store's
  // handling is known to be gone.
  struct Turn {
    IFluxStore* store = nullptr;
    std::weak_ptr<const void> lifetime;
  };

  static inline bool s_creating = false;

  std::thread::id m_MainThread;
  std::map<int, IFluxStore*> m_StoreList;
  // The stores of m_StoreList in id order, flat and never changed in place: a dispatch takes the list as
  // it was when it began by copying one pointer.
  std::shared_ptr<const std::vector<Turn>> m_Ordered;
};

// ---- implementation -------------------------------------------------------------------------------

template <class T>
T& FluxDispatcher<T>::Instance() {
  Slot& slot = S();
  if (T* existing = slot.instance.load(std::memory_order_acquire)) return *existing;
  static std::mutex creation;
  std::lock_guard lock(creation);
  if (T* existing = slot.instance.load(std::memory_order_acquire)) return *existing;
  s_creating = true;
  T* made = nullptr;
  try {
    made = new T();
  } catch (...) {
    s_creating = false;
    throw;
  }
  s_creating = false;
  slot.instance.store(made, std::memory_order_release);
  return *made;
}

template <class T>
FluxDispatcher<T>::FluxDispatcher() {
  if (!s_creating) {
    Instance();  // the singleton exists before any other instance could
    throw std::runtime_error(detail::SingletonExistsMessage(engine::TypeName<T>()));
  }
  m_MainThread = engine::MainThread::Id();
}

template <class T>
void FluxDispatcher<T>::RegisterStore(IFluxStore* store) {
  if (!store) return;
  const int id = store->FluxStoreID();
  if (m_StoreList.count(id) != 0)
    throw std::runtime_error("Tried to register a store with an ID that is already registered");
  m_StoreList.emplace(id, store);
  RebuildOrdered();
}

template <class T>
void FluxDispatcher<T>::RebuildOrdered() {
  auto turns = std::make_shared<std::vector<Turn>>();
  turns->reserve(m_StoreList.size());
  for (const auto& entry : m_StoreList) turns->push_back(Turn{entry.second, entry.second->Lifetime()});
  m_Ordered = std::move(turns);
}

template <class T>
void FluxDispatcher<T>::UnregisterStore(IFluxStore* store) {
  if (!store) return;
  if (m_StoreList.erase(store->FluxStoreID()) != 0) RebuildOrdered();
}

template <class T>
IFluxStore* FluxDispatcher<T>::GetStore(int type) {
  auto it = m_StoreList.find(type);
  return it == m_StoreList.end() ? nullptr : it->second;
}

template <class T>
void FluxDispatcher<T>::Dispatch(const ActionPtr& action) {
  if (std::this_thread::get_id() != m_MainThread) {
    engine::Log::Exception(std::runtime_error("Trying to dispatch a flux action on a background thread"));
    return;
  }
  // Stores registered or removed while this dispatch runs do not change it: one shared copy of the flat list: a store registered or removed meanwhile makes a new list.
  const std::shared_ptr<const std::vector<Turn>> turns = m_Ordered;
  if (!turns) return;
  for (const Turn& turn : *turns) {
    if (turn.lifetime.expired()) {
      engine::Log::Warning(engine::TypeName<T>() + ": Tried to access store that is no longer available.");
      continue;
    }
    turn.store->OnDispatch(action);
  }
}

}  // namespace Flux
