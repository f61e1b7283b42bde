#pragma once
// A store that is a scene component: one live store per concrete store class T.
//
//   class PlayRoomStore : public Flux::FluxBaseComponentStore<PlayRoomStore> {
//    public:
//     int FluxStoreID() const override { return 2; }
//     Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }
//     void OnDispatch(Flux::ActionPtr action) override;
//   };
//
// Lifecycle, as the engine calls it:
//   Awake             -> OnCreated: the first store of its type becomes the instance (a later one destroys its
//                        own object and is never activated), is kept across scene loads when
//                        ShouldDestroyOnLoad() is false, and Initialize() runs (by default EmitChanges()).
//   OnEnable          -> OnActivated: registers with the dispatcher.
//   OnDisable         -> OnDeactivated: a scene-bound store unregisters, unless the application is quitting.
//   OnDestroy         -> the instance is cleared, so the next Instance() makes a fresh store.
//   OnApplicationQuit -> from now on no store of this type unregisters.
// A derived store that needs OnDestroy or OnApplicationQuit itself must call the base version.
//
// Observers are notified in registration order with the removal-safe walk (FluxExtensions).

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/util/TypeName.h"
#include "framework/Flux/FluxExtensions.h"
#include "framework/Flux/FluxInterfaces.h"
#include "framework/Flux/RefreshCallback.h"

#include "engine/core/EngineState.h"

namespace Flux {

template <class T>
class FluxBaseComponentStore : public engine::Component, public IFluxStore {
 public:
  // The live store; when there is none, a scene object named after T is made and a T added to it.
  static T* Instance();
  // Whether a store of this type exists now; never creates one.
  static bool InstanceExists() { return S().instantiated; }

  int FluxStoreID() const override = 0;
  virtual IFluxDispatcher& Dispatcher() = 0;
  // True: the store's object dies with its scene. False: it survives scene loads.
  virtual bool ShouldDestroyOnLoad() { return true; }
  virtual void OnCreated();
  virtual void Initialize() { EmitChanges(); }
  virtual void OnActivated();
  virtual void OnDeactivated();
  // Explicit end of life: unregisters from the dispatcher and clears the instance.
  virtual void Dispose();
  void OnDispatch(ActionPtr action) override = 0;

  // Null or already registered: ignored. Otherwise appended, then observer->Refresh(null) at once.
  void RegisterObserver(IFluxStoreObserver* observer) override;
  // Null or unknown: ignored.
  void UnregisterObserver(IFluxStoreObserver* observer) override;
  void EmitChanges() { EmitChanges(nullptr); }
  void EmitChanges(const EventPtr& refreshEvent);
  // Logs the number of registered observers on the error channel.
  void DebugCount();

  // Engine lifecycle, mapped onto the handlers above.
  void Awake() final { OnCreated(); }
  void OnEnable() final;
  void OnDisable() final { OnDeactivated(); }
  void OnDestroy() override;
  void OnApplicationQuit() override { S().quittingApp = true; }

 protected:
  std::vector<IFluxStoreObserver*> m_ObserverList;
  std::vector<RefreshCallback> m_OnRefresh;
  bool m_Registered = false;

 private:
  // This component found another store of its type when it was created and is going away.
  bool m_duplicate = false;
  // Whether this store is in its dispatcher's map right now.
  bool m_inDispatcher = false;

  // The store of the running engine.
  struct Slot {
    T* instance = nullptr;
    bool instantiated = false;
    bool quittingApp = false;
  };
  static Slot& S() { return engine::EngineState<Slot>(); }
};

// A component store whose object survives scene loads.
template <class T>
class FluxBaseComponentPersistentStore : public FluxBaseComponentStore<T> {
 public:
  bool ShouldDestroyOnLoad() override { return false; }
};

// ---- implementation -------------------------------------------------------------------------------

template <class T>
T* FluxBaseComponentStore<T>::Instance() {
  if (!S().instantiated) {
    engine::SceneObject* object = engine::SceneObject::Create(engine::TypeName<T>());
    object->AddComponent<T>();
  }
  return S().instance;
}

template <class T>
void FluxBaseComponentStore<T>::OnCreated() {
  if (S().instantiated && S().instance != this) {
    m_duplicate = true;
    engine::Destroy(&Object());
    return;
  }
  S().instance = static_cast<T*>(this);
  S().instantiated = true;
  if (!ShouldDestroyOnLoad()) engine::DontDestroyOnLoad(&Object());
  Initialize();
}

template <class T>
void FluxBaseComponentStore<T>::OnEnable() {
  // A duplicate is on its way out; registering it would only meet the taken id.
  if (m_duplicate) return;
  OnActivated();
}

template <class T>
void FluxBaseComponentStore<T>::OnActivated() {
  Dispatcher().RegisterStore(this);
  m_Registered = true;
  m_inDispatcher = true;
}

template <class T>
void FluxBaseComponentStore<T>::OnDeactivated() {
  if (m_duplicate) return;
  if (ShouldDestroyOnLoad() && !S().quittingApp && m_Registered && m_inDispatcher) {
    Dispatcher().UnregisterStore(this);
    m_inDispatcher = false;
  }
}

template <class T>
void FluxBaseComponentStore<T>::OnDestroy() {
  // A store kept across scene loads stays registered while it lives; once it is destroyed outside of
  // shutdown, the dispatcher must not keep calling it.
  if (m_inDispatcher && !S().quittingApp) {
    Dispatcher().UnregisterStore(this);
    m_inDispatcher = false;
  }
  if (S().instance == this) {
    S().instance = nullptr;
    S().instantiated = false;
  }
}

template <class T>
void FluxBaseComponentStore<T>::Dispose() {
  if (m_inDispatcher) {
    Dispatcher().UnregisterStore(this);
    m_inDispatcher = false;
  }
  if (S().instance == this) {
    S().instance = nullptr;
    S().instantiated = false;
  }
}

template <class T>
void FluxBaseComponentStore<T>::RegisterObserver(IFluxStoreObserver* observer) {
  if (!observer) return;
  if (std::find(m_ObserverList.begin(), m_ObserverList.end(), observer) != m_ObserverList.end()) return;
  m_ObserverList.push_back(observer);
  m_OnRefresh.push_back(RefreshCallback{observer});
  observer->Refresh(nullptr);
}

template <class T>
void FluxBaseComponentStore<T>::UnregisterObserver(IFluxStoreObserver* observer) {
  if (!observer) return;
  auto it = std::find(m_ObserverList.begin(), m_ObserverList.end(), observer);
  if (it == m_ObserverList.end()) return;
  auto cb = std::find(m_OnRefresh.begin(), m_OnRefresh.end(), RefreshCallback{observer});
  if (cb != m_OnRefresh.end()) m_OnRefresh.erase(cb);
  m_ObserverList.erase(it);
}

template <class T>
void FluxBaseComponentStore<T>::EmitChanges(const EventPtr& refreshEvent) {
  FluxExtensions::ForEachRemovalSafe(m_OnRefresh, [&](const RefreshCallback& cb) { cb(refreshEvent); });
}

template <class T>
void FluxBaseComponentStore<T>::DebugCount() {
  engine::Log::Error("Store number of renderers: " + std::to_string(m_ObserverList.size()));
}

}  // namespace Flux
