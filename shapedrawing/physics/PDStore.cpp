#include "shapedrawing/physics/PDStore.h"

#include "shapedrawing/engine/PDDrawingManager.h"
#include "shapedrawing/physics/PDHost.h"

namespace VTPhysicsDrawings {

void PDStore::Initialize() {
  AppContextData = ReadHostContext(StandAloneSaveFolder);
  ChildID = std::to_string(AppContextData.ChildID);
}

void PDStore::OnDispatch(Flux::ActionPtr action) {
  if (Flux::Is<PDBackgroundAnimFinished>(action) || Flux::Is<PDPlayAudioShot>(action) ||
      Flux::Is<PDStopAudioShot>(action) || Flux::Is<PDReset>(action) || Flux::Is<PDShapeCreated>(action))
    EmitChanges(std::dynamic_pointer_cast<Flux::IFluxEvent>(action));
}

int PDStore::CurrentActiveShapes() const {
  PDDrawingManager* manager = _DrawingManager.Get();
  engine::Transform* holder = manager ? manager->ShapesHolder.Get() : nullptr;
  return holder ? static_cast<int>(holder->ChildCount()) : 0;
}

void PDStoreObserver::Start() {
  _Store = PDStore::Instance();
  _Store->RegisterObserver(this);
}

void PDStoreObserver::OnDestroy() {
  if (_Unregistered || !PDStore::InstanceExists()) return;
  PDStore::Instance()->UnregisterObserver(this);
  _Unregistered = true;
}

}  // namespace VTPhysicsDrawings
