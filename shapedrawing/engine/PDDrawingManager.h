#pragma once
// The shape-drawing engine's drawing manager: one per activity scene, an observer of the activity store.
// It draws only after the intro animation has ended; a reset removes every drawing while the running
// drawing number goes on.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "shapedrawing/physics/PDStore.h"

namespace VTPhysicsDrawings {

class PDDrawingManager : public PDStoreObserver {
 public:
  // Template path of one drawing; the sheet holder replaces it per sheet.
  std::string Path;
  // Parent of every drawing; its child count is the number of drawings on screen.
  engine::Ref<engine::Transform> ShapesHolder;
  // Line width at the first and the last point, in world units.
  float WidthStart = 0.2f;
  float WidthEnd = 0.2f;

  // Drawings started minus drawings discarded as too short.
  int CloneNumber() const { return _CloneNumber; }
  bool IsReady() const { return _IsReady; }

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

 protected:
  int _CloneNumber = 0;
  bool _IsReady = false;
};

}  // namespace VTPhysicsDrawings
