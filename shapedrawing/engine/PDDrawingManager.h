#pragma once
// The physics drawings' drawing manager: an observer of the activity store. It draws only after the intro
// animation has ended, refuses strokes that start on the UI or on areas marked PDPreventDraw, puts its
// drawings under ShapesHolder and reports each finished stroke; a reset removes every drawing while the
// running drawing number goes on.

#include "shapedrawing/engine/ShapeDrawingManager.h"
#include "shapedrawing/physics/PDStore.h"

namespace VTPhysicsDrawings {

class PDDrawingManager : public ShapeDrawingManager, public Flux::IFluxRenderer {
 public:
  bool IsReady() const { return _IsReady; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

  bool Freeze() const override;
  void SetFreeze(bool freeze) override;

 protected:
  engine::Transform* DrawingParent() const override { return ShapesHolder.Get(); }
  void AddFreezeComponent(engine::SceneObject& drawing) override;
  void StrokeFinished() override;

  bool _IsReady = false;

 private:
  bool _Unregistered = false;
};

}  // namespace VTPhysicsDrawings
