#pragma once
// The small components around the drawing manager: freezing finished drawings while a stroke is drawn,
// timed removal of drawings, per-scene overrides, UI elements that suspend drawing, areas where a stroke
// may not start, UI rectangles that act as walls, tilt parallax and tilt gravity, and dragging recognised
// shapes by a tap.

#include <memory>

#include "engine/core/EngineState.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/device/input/GyroRotation.h"
#include "engine/ui/events/EventHandlers.h"
#include "shapedrawing/engine/ShapeDrawingManager.h"

namespace engine {
class Camera;
class Rigidbody2D;
class TargetJoint2D;
}  // namespace engine

namespace VTPhysicsDrawings {

// The helpers below find their activity's drawing manager through its store (FindManager, null while
// there is none); each activity has its own versions of them.

// On finished drawings: with the manager's FreezeWhileDrawing, the body is static while a stroke is in
// progress and dynamic otherwise.
class FreezeMovingBase : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 protected:
  virtual ShapeDrawingManager* FindManager() const = 0;

 private:
  engine::Ref<engine::Rigidbody2D> _RigidBody;
  engine::Ref<ShapeDrawingManager> _DrawingManager;
  bool _Initialized = false;
};

class PDFreezeMoving : public FreezeMovingBase {
 public:
  // Set while a stroke is in progress (from every press not over the UI to the release); one flag for
  // every drawing of the activity.
  static bool Freeze() { return s_Freeze.Get(); }
  static void SetFreeze(bool freeze) { s_Freeze = freeze; }

 protected:
  ShapeDrawingManager* FindManager() const override;

 private:
  static inline engine::EngineLocal<bool> s_Freeze{false};
};

// On the drawing template: once its drawing is released, a non-permanent drawing goes after LifeTime.
class DestroyPathBase : public engine::Component {
 public:
  bool IsPermanent = false;
  float DestroyCounter = 0.0f;

  void Start() override;
  void Update() override;

 protected:
  // Null until the activity's store exists.
  virtual ShapeDrawingManager* FindManager() const = 0;
  virtual bool StoreExists() const = 0;

 private:
  engine::Routine TakeSettings();
  engine::Ref<ShapeDrawingManager> _DrawingManager;
  bool _CanDestroy = false;
};

class PDDestroyPath : public DestroyPathBase {
 protected:
  ShapeDrawingManager* FindManager() const override;
  bool StoreExists() const override;
};

// Per-scene overrides, written one physics step after start (so after the manager and the sheet holder).
class PDCustomDrawingManagerSettings : public engine::Component {
 public:
  float StartWidth = 0.2f;
  float EndWidth = 0.2f;
  // Depth given to recognised drawings.
  float DrawnObjectsTargetZed = 0.0f;
  PDOverlapHandlingChoices OverlapHanding = PDOverlapHandlingChoices::FollowTheEdge;

  void Start() override;

 protected:
  virtual ShapeDrawingManager* FindManager() const;
  virtual void ApplyTo(ShapeDrawingManager& manager);

 private:
  engine::Routine Apply();
};

// A UI element that switches the drawing manager off while the pointer is over it.
class DrawingManagerDisablerBase : public engine::Component,
                                   public engine::IPointerEnterHandler,
                                   public engine::IPointerExitHandler,
                                   public engine::IPointerDownHandler,
                                   public engine::IPointerUpHandler {
 public:
  void Start() override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  virtual ShapeDrawingManager* FindManager() const = 0;

 private:
  void Restore();
  engine::Ref<ShapeDrawingManager> _DrawingManager;
  bool _WasActive = false;
  bool _Selected = false;
  bool _Disabled = false;
};

class PDDrawingManagerDisabler : public DrawingManagerDisablerBase {
 protected:
  ShapeDrawingManager* FindManager() const override;
};

// Marks colliders (or their parents) on which no stroke may start.
class PDPreventDraw : public engine::Component {};

// Sizes its object's box collider to its UI rectangle at the end of the first frame.
class PDBoxColliderScaler : public engine::Component {
 public:
  void Start() override;

 private:
  engine::Routine Scale();
};

// Tilt parallax: the object turns with the device's attitude relative to a rest attitude.
class PDGyroscope : public engine::GyroRotation {};

// Tilt gravity: while the gyroscope is on, 2D gravity follows the device's gravity.
class PDGyroscopeGravity : public engine::Component {
 public:
  void FixedUpdate() override;
};

class PDClickableObject : public engine::Component {
 public:
  virtual void Click() = 0;
};

// A recognised shape dragged by its target joint while the finger is down.
class PDDraggableObject : public PDClickableObject {
 public:
  static constexpr const char* MissingJointError = "Draggable Object does not work without a Target Joint 2D.";

  // Throws std::logic_error without a target joint on the object.
  void Start() override;
  void Update() override;
  void Click() override;
  bool Triggered() const { return _Triggered; }

 private:
  engine::Ref<engine::TargetJoint2D> _TargetJoint2D;
  bool _Triggered = false;
};

// On a press, clicks the clickable object under the finger.
class PDClickableObjectsManager : public engine::Component {
 public:
  engine::Ref<engine::Camera> _Camera;

  void Update() override;
};

}  // namespace VTPhysicsDrawings
