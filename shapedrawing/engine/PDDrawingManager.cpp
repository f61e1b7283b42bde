#include "shapedrawing/engine/PDDrawingManager.h"

#include <vector>

#include "shapedrawing/physics/PDHost.h"
#include "shapedrawing/physics/PDStore.h"

namespace VTPhysicsDrawings {

void PDDrawingManager::Start() {
  _CloneNumber = 0;
  PDStoreObserver::Start();
}

void PDDrawingManager::Refresh(Flux::EventPtr refreshEvent) {
  if (Flux::Is<PDBackgroundAnimFinished>(refreshEvent)) {
    _IsReady = true;
  } else if (Flux::Is<PDReset>(refreshEvent)) {
    TrackAnalyticsEvent("Reset Shapes", "");
    engine::Transform* holder = ShapesHolder.Get();
    if (!holder) return;
    std::vector<engine::SceneObject*> drawings;
    for (size_t i = 0; i < holder->ChildCount(); ++i) drawings.push_back(&holder->GetChild(i)->Object());
    for (engine::SceneObject* drawing : drawings) engine::Destroy(drawing);
  }
}

}  // namespace VTPhysicsDrawings
