#pragma once
// A store that is a plain object: one singleton per concrete store class, created on first use of
// Instance(), registered with its dispatcher right after construction and never unregistered.
//
//   class AppNavigationStore : public Flux::FluxBaseStore<AppNavigationStore> {
//    public:
//     int FluxStoreID() const override { return 0; }
//     Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }
//     void OnDispatch(Flux::ActionPtr action) override { ... EmitChanges(action-as-event); }
//   };
//
// Observers are notified through a multicast callback: the callbacks present when EmitChanges starts are
// called in registration order; registrations made during the call apply from the next one. An observer
// removed during the call is not called afterwards in it: removal comes with destruction, and a destroyed
// observer must never be reached.
// Between engine runs (tests) the singleton is dropped, so each run starts with a fresh, registered store.

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/util/TypeName.h"
#include "framework/Flux/FluxInterfaces.h"
#include "framework/Flux/FluxSingleton.h"
#include "framework/Flux/RefreshCallback.h"

#include "engine/core/EngineState.h"

namespace Flux {

template <class T>
class FluxBaseStore : public IFluxStore {
 public:
  // The store singleton, created (and registered with its dispatcher, then initialized) on first use.
  static T& Instance();

  int FluxStoreID() const override = 0;
  virtual IFluxDispatcher& Dispatcher() = 0;
  // Stores that receive actions override this.
  void OnDispatch(ActionPtr /*action*/) override { throw std::runtime_error("Not implemented"); }
  virtual void Initialize() {}

  // Null or already registered: ignored. Otherwise appended, then observer->Refresh(null) at once.
  void RegisterObserver(IFluxStoreObserver* observer) override;
  // Null or unknown: ignored.
  void UnregisterObserver(IFluxStoreObserver* observer) override;
  void EmitChanges(const EventPtr& refreshEvent);

 protected:
  FluxBaseStore();
  ~FluxBaseStore() override = default;

  std::unique_ptr<std::vector<IFluxStoreObserver*>> m_RendererList;  // created on the first registration
  std::vector<RefreshCallback> m_OnRefresh;

 private:
  // The store of the running engine, destroyed with it.
  struct Slot {
    std::atomic<T*> instance{nullptr};
    ~Slot() { Destroy(instance.exchange(nullptr)); }
  };
  static Slot& S() { return engine::EngineState<Slot>(); }
  static void Destroy(T* store) { delete store; }

  static inline bool s_creating = false;
};

// ---- implementation -------------------------------------------------------------------------------

template <class T>
T& FluxBaseStore<T>::Instance() {
  Slot& slot = S();
  if (T* existing = slot.instance.load(std::memory_order_acquire)) return *existing;
  static std::mutex creation;
  std::lock_guard lock(creation);
  if (T* existing = slot.instance.load(std::memory_order_acquire)) return *existing;
  s_creating = true;
  std::unique_ptr<T> made;
  try {
    made.reset(new T());
  } catch (...) {
    s_creating = false;
    throw;
  }
  s_creating = false;
  T* store = made.release();
  slot.instance.store(store, std::memory_order_release);
  // What the constructor of the store does once the object is whole.
  store->Dispatcher().RegisterStore(store);
  store->Initialize();
  return *store;
}

template <class T>
FluxBaseStore<T>::FluxBaseStore() {
  if (!s_creating) {
    Instance();
    throw std::runtime_error(detail::SingletonExistsMessage(engine::TypeName<T>()));
  }
}

template <class T>
void FluxBaseStore<T>::RegisterObserver(IFluxStoreObserver* observer) {
  if (!observer) return;
  if (!m_RendererList) m_RendererList = std::make_unique<std::vector<IFluxStoreObserver*>>();
  for (IFluxStoreObserver* o : *m_RendererList)
    if (o == observer) return;
  m_RendererList->push_back(observer);
  m_OnRefresh.push_back(RefreshCallback{observer});
  observer->Refresh(nullptr);
}

template <class T>
void FluxBaseStore<T>::UnregisterObserver(IFluxStoreObserver* observer) {
  if (!observer || !m_RendererList) return;
  auto& list = *m_RendererList;
  auto it = std::find(list.begin(), list.end(), observer);
  if (it == list.end()) return;
  auto cb = std::find(m_OnRefresh.begin(), m_OnRefresh.end(), RefreshCallback{observer});
  if (cb != m_OnRefresh.end()) m_OnRefresh.erase(cb);
  list.erase(it);
}

template <class T>
void FluxBaseStore<T>::EmitChanges(const EventPtr& refreshEvent) {
  if (m_OnRefresh.empty()) return;
  const std::vector<RefreshCallback> callbacks = m_OnRefresh;
  for (const RefreshCallback& cb : callbacks) {
    if (std::find(m_OnRefresh.begin(), m_OnRefresh.end(), cb) == m_OnRefresh.end()) continue;
    cb(refreshEvent);
  }
}

}  // namespace Flux
