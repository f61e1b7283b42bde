#pragma once
// The animated drawings' copy of the shape-drawing engine. It shares the stroke mechanics, the helpers and
// the shapes of the physics drawings and differs where this activity needs it: the drawing manager is a
// plain component that draws from the first frame, refuses strokes that start on listed screen elements
// and always takes the release; finished lines are coloured but never recognised; the print camera only
// finds its layer; tilt gravity acts while the gyroscope is off; explosions stay outside the sheets.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineState.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "shapedrawing/engine/PDDrawingComponents.h"
#include "shapedrawing/engine/PDShapes.h"
#include "shapedrawing/engine/ShapeDrawingManager.h"
#include "shapedrawing/recognition/PDCollisions.h"
#include "shapedrawing/recognition/PDDrawnClassification.h"
#include "shapedrawing/recognition/PDShapeEvaluator.h"

namespace engine {
class GraphicRaycaster;
}  // namespace engine

namespace VTAnimatedDrawings {

class ADSheet;

enum class ADColliderTypeChoices { Polygon_Collider = 0, Edge_Collider = 1 };
enum class ADOverlapHandlingChoices { Follow_The_Edge = 0, Cut_After_Collision = 1, None = 2 };

// The same classes as the physics drawings'.
using ADGyroscope = VTPhysicsDrawings::PDGyroscope;
using ADClickableObject = VTPhysicsDrawings::PDClickableObject;
using ADClickableObjectsManager = VTPhysicsDrawings::PDClickableObjectsManager;
using ADDraggableObject = VTPhysicsDrawings::PDDraggableObject;
using ADShape = VTPhysicsDrawings::PDShape;
using ADGeometryShape = VTPhysicsDrawings::PDGeometryShape;
using ADCircle = VTPhysicsDrawings::PDCircle;
using ADTriangle = VTPhysicsDrawings::PDTriangle;
using ADSquare = VTPhysicsDrawings::PDSquare;
using ADRectangle = VTPhysicsDrawings::PDRectangle;
using ADPentagon = VTPhysicsDrawings::PDPentagon;
using ADHexagon = VTPhysicsDrawings::PDHexagon;
using ADStar = VTPhysicsDrawings::PDStar;
using ADCustomShape = VTPhysicsDrawings::PDCustomShape;

class ADDrawingManager : public VTPhysicsDrawings::ShapeDrawingManager {
 public:
  // Comma-separated tags of screen elements on which no stroke may start.
  std::string tagCantDraw;
  // The screen canvas's raycaster, asked what lies under the finger when it comes down.
  engine::Ref<engine::GraphicRaycaster> Raycaster;
  std::vector<std::string> tagsCantdraw;

  void Start() override;
  void Update() override;

  bool Freeze() const override;
  void SetFreeze(bool freeze) override;

 protected:
  // Strokes stay at the top level of the scene.
  engine::Transform* DrawingParent() const override { return nullptr; }
  void AddFreezeComponent(engine::SceneObject& drawing) override;

 private:
  // Whether the finger came down on a screen element of a listed layer or tag.
  bool RefusedByScreen() const;
};

class ADFreezeMoving : public VTPhysicsDrawings::FreezeMovingBase {
 public:
  // Set while a finger is down; one flag for every animated drawings component.
  static bool Freeze() { return s_Freeze.Get(); }
  static void SetFreeze(bool freeze) { s_Freeze = freeze; }

 protected:
  VTPhysicsDrawings::ShapeDrawingManager* FindManager() const override;

 private:
  static inline engine::EngineLocal<bool> s_Freeze{false};
};

class ADDestroyPath : public VTPhysicsDrawings::DestroyPathBase {
 protected:
  VTPhysicsDrawings::ShapeDrawingManager* FindManager() const override;
  bool StoreExists() const override;
};

class ADDrawingManagerDisabler : public VTPhysicsDrawings::DrawingManagerDisablerBase {
 protected:
  VTPhysicsDrawings::ShapeDrawingManager* FindManager() const override;
};

// Also sets FreezeWhileDrawing and IsPermanent; nothing without a drawing manager in the store.
class ADCustomDrawingManagerSettings : public VTPhysicsDrawings::PDCustomDrawingManagerSettings {
 public:
  bool FreezeWhileDrawing = false;
  bool IsPermanent = true;

 protected:
  VTPhysicsDrawings::ShapeDrawingManager* FindManager() const override;
  void ApplyTo(VTPhysicsDrawings::ShapeDrawingManager& manager) override;
};

// On a stroke template: the stroke's depth, and the body type it takes (losing its collider) once the
// finger is lifted.
class ADCustomDrawnObject : public engine::Component {
 public:
  engine::RigidbodyType2D BodyType = engine::RigidbodyType2D::Static;
  float Zed = 0.0f;

  void Awake() override;

 private:
  engine::Routine PlaceAtDepth();
  engine::Routine SettleAfterRelease();
};

// While the gyroscope is off, 2D gravity follows the gyroscope's gravity reading.
class ADGyroscopeGravity : public engine::Component {
 public:
  void FixedUpdate() override;
};

// Objects of the activity never join a sheet by themselves; the step-by-step sheet adds and removes its
// strokes, and leaving on destroy finds no sheet otherwise.
class ADSheetSceneObject : public engine::Component {
 public:
  engine::Ref<ADSheet> Target;

  void OnDestroy() override;
  void RemoveFromSheet();

 protected:
  engine::Ref<ADSheet> _Sheet;
};

// Finds its layer only; it renders nothing.
class ADPrintCamera : public VTPhysicsDrawings::PrintCameraLayer {};

// The evaluator's settings and the custom-shape list; nothing classifies in this activity.
class ADCustomShapeDefinition : public VTPhysicsDrawings::CustomShapeFields {
 public:
  // Does nothing: there is no matching here.
  void Initialize() {}
};

class ADShapeEvaluator : public engine::Component, public VTPhysicsDrawings::ShapeEvaluatorSettings {
 public:
  std::vector<std::shared_ptr<ADCustomShapeDefinition>> _CustomShapes;

  void Start() override { _CustomShapes.clear(); }
  void OnLowMemory() override;
  void AddCustomShape(std::shared_ptr<ADCustomShapeDefinition> definition) { _CustomShapes.push_back(std::move(definition)); }
};

class ADCustomShapesHelper : public engine::Component {
 public:
  std::vector<std::shared_ptr<ADCustomShapeDefinition>> _PdCustomShapes;

  void Start() override;

 private:
  engine::Routine Register();
};

// Colours a finished line at random and arms it for same-coloured bursts; no shape is recognised.
class ADDrawnClassification : public ADSheetSceneObject, public VTPhysicsDrawings::DrawnClassificationSettings {
 public:

  void Awake() override;
  void OnDestroy() override;
  bool Classified() const { return _Classified; }

 private:
  engine::Routine Classify();
  engine::Ref<engine::Camera> _MainCamera;
  bool _Classified = false;
};

class ADShapeCollisionDetector : public VTPhysicsDrawings::PDShapeCollisionDetector {
 public:
  engine::Ref<ADDrawnClassification> Classification;

 protected:
  std::string ExplosionTemplate() const override;
  void PlayExplosionSound() const override;
  void LeaveSheet() override;
};

class ADExplosion : public ADSheetSceneObject {
 public:
  void Start() override;
};

}  // namespace VTAnimatedDrawings
