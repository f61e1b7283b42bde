#pragma once
// The one store of the physics drawings: it reads the host context when the scene opens and passes the
// activity's actions on to its observers unchanged. It keeps no state of its own; the scene references it
// holds (drawing manager, explosion template) are read by the shape-drawing engine.

#include <string>

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "framework/VTExternal/VTAppContextData.h"
#include "shapedrawing/physics/PDActions.h"

namespace VTPhysicsDrawings {

class PDDrawingManager;

class PDStore : public Flux::FluxBaseComponentStore<PDStore> {
 public:
  static constexpr const char* AnalyticsCategory = "Physics Drawings";
  static constexpr const char* StandAloneSaveFolder = "PhysicsDrawings";

  int FluxStoreID() const override { return static_cast<int>(StoreType::PDStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return PDDispatcher::Instance(); }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;

  VTExternal::VTAppContextData AppContextData;
  std::string ChildID;

  // Scene references.
  engine::Ref<PDDrawingManager> _DrawingManager;
  // Template path of the explosion object.
  std::string _ExplosionTemplate;

  PDDrawingManager* DrawingManager() const { return _DrawingManager.Get(); }
  const std::string& ExplosionTemplate() const { return _ExplosionTemplate; }
  // Drawings on screen now: the children of the drawing manager's shapes holder (0 without one).
  int CurrentActiveShapes() const;
};

// An observer of the store: registers at start and unregisters once when destroyed, while the store exists.
class PDStoreObserver : public Flux::FluxBaseRenderer {
 public:
  void Start() override;
  void OnDestroy() override;

 protected:
  PDStore* _Store = nullptr;
  bool _Unregistered = false;
};

}  // namespace VTPhysicsDrawings
