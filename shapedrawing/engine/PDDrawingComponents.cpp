/*
 * Small per-object behaviours that reach the drawing manager through the activity store, plus tilt
 * gravity and tap dragging. Most look the manager up in Start and keep the reference, doing
 * nothing while it is null; the two that depend on start order wait in a coroutine instead. Data
 * flows both ways: finished drawings read the manager's freeze flag, lifetime and running number,
 * while the settings and disabler components write to it or switch its object off. Dragging is
 * separate: a press is ray-cast to a clickable object, which then follows the finger until
 * release.
 */
#include "shapedrawing/engine/PDDrawingComponents.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "shapedrawing/engine/PDDrawingManager.h"
#include "shapedrawing/physics/PDStore.h"

namespace VTPhysicsDrawings {

namespace {

// Null both while there is no store and while the store has no manager, so callers have one case
// to check.
ShapeDrawingManager* StoreManager() {
  return PDStore::InstanceExists() ? PDStore::Instance()->DrawingManager() : nullptr;
}

// Without a camera the result is the raw screen position, not world units.
engine::Vector2 FingerWorld(engine::Camera* camera) {
  const engine::Vector2 screen = engine::Input::PrimaryPointer().position;
  if (!camera) return screen;
  const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {world.x, world.y};
}

}  // namespace

// ---- freezing ----

void FreezeMovingBase::Start() {
  _RigidBody = GetComponent<engine::Rigidbody2D>();
  _DrawingManager = FindManager();
  _Initialized = true;
}

void FreezeMovingBase::Update() {
  if (!_Initialized) return;
  ShapeDrawingManager* manager = _DrawingManager.Get();
  engine::Rigidbody2D* body = _RigidBody.Get();
  if (!manager || !body || !manager->FreezeWhileDrawing) return;
  // Written every frame, so with FreezeWhileDrawing on, a body made static elsewhere turns dynamic
  // again as soon as no stroke is in progress.
  body->SetBodyType(manager->Freeze() ? engine::RigidbodyType2D::Static : engine::RigidbodyType2D::Dynamic);
}

ShapeDrawingManager* PDFreezeMoving::FindManager() const { return StoreManager(); }

// ---- timed removal ----

void DestroyPathBase::Start() { StartCoroutine(TakeSettings()); }

// Polls once per frame until the store exists, then copies the settings a single time; later
// changes to the manager's LifeTime do not reach this drawing. Until then _DrawingManager is null
// and Update returns early.
engine::Routine DestroyPathBase::TakeSettings() {
  while (!StoreExists()) co_yield nullptr;
  ShapeDrawingManager* manager = FindManager();
  if (!manager) co_return;
  _DrawingManager = manager;
  DestroyCounter = manager->LifeTime;
  IsPermanent = manager->IsPermanent;
}

void DestroyPathBase::Update() {
  ShapeDrawingManager* manager = _DrawingManager.Get();
  if (!manager) return;
  // A release arms only the drawing numbered one below the running number: with CloneNumber() at
  // 4, that is "Drawing3". Older drawings were armed by their own release and keep counting.
  if (engine::Input::PrimaryPointer().up && Object().Name() == "Drawing" + std::to_string(manager->CloneNumber() - 1))
    _CanDestroy = true;
  // A LifeTime of zero or less never enters this branch, so such a drawing stays.
  if (DestroyCounter > 0 && !IsPermanent && _CanDestroy) {
    DestroyCounter -= engine::Time::DeltaTime();
    if (DestroyCounter <= 0) engine::Destroy(&Object());
  }
}

ShapeDrawingManager* PDDestroyPath::FindManager() const { return StoreManager(); }
bool PDDestroyPath::StoreExists() const { return PDStore::InstanceExists(); }

// ---- per-scene settings ----

void PDCustomDrawingManagerSettings::Start() { StartCoroutine(Apply()); }

ShapeDrawingManager* PDCustomDrawingManagerSettings::FindManager() const { return StoreManager(); }

void PDCustomDrawingManagerSettings::ApplyTo(ShapeDrawingManager& manager) {
  manager.WidthStart = StartWidth;
  manager.WidthEnd = EndWidth;
  manager.OverlapHandling = OverlapHanding;
}

engine::Routine PDCustomDrawingManagerSettings::Apply() {
  // The manager's Start writes its own default widths and overlap handling. Applying these values
  // without the wait could let those defaults overwrite them.
  co_yield engine::WaitForFixedUpdate{};
  if (ShapeDrawingManager* manager = FindManager()) ApplyTo(*manager);
}

// ---- UI that suspends drawing ----

void DrawingManagerDisablerBase::Start() { _DrawingManager = FindManager(); }

ShapeDrawingManager* PDDrawingManagerDisabler::FindManager() const { return StoreManager(); }

void DrawingManagerDisablerBase::Restore() {
  if (ShapeDrawingManager* manager = _DrawingManager.Get()) manager->Object().SetActive(_WasActive);
  _Disabled = false;
}

void DrawingManagerDisablerBase::OnPointerEnter(engine::PointerEventData&) {
  ShapeDrawingManager* manager = _DrawingManager.Get();
  // While a stroke is in progress the manager must stay active, or its Update would miss the
  // release that ends the stroke.
  if (!manager || manager->Freeze()) return;
  _WasActive = manager->Object().ActiveInHierarchy();
  manager->Object().SetActive(false);
  _Disabled = true;
}

void DrawingManagerDisablerBase::OnPointerExit(engine::PointerEventData&) {
  // Leaving with the pointer still pressed keeps drawing off; OnPointerUp restores it then, so a
  // drag out of the element starts no stroke.
  if (_Disabled && !_Selected) Restore();
}

void DrawingManagerDisablerBase::OnPointerDown(engine::PointerEventData&) { _Selected = true; }

void DrawingManagerDisablerBase::OnPointerUp(engine::PointerEventData&) {
  _Selected = false;
  if (_Disabled) Restore();
}

// ---- UI walls ----

void PDBoxColliderScaler::Start() { StartCoroutine(Scale()); }

engine::Routine PDBoxColliderScaler::Scale() {
  co_yield engine::WaitForEndOfFrame{};
  auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
  auto* box = GetComponent<engine::BoxCollider2D>();
  // The size is read once; later changes of the rectangle are not followed.
  if (rect && box) box->SetSize(rect->Size());
}

// ---- tilt ----

void PDGyroscopeGravity::FixedUpdate() {
  if (!engine::Input::GyroEnabled()) return;
  const engine::Vector3 g = engine::Input::Gyro().gravity;
  // Scales the reading to 9.8: (0, -1) gives (0, -9.8). The depth part is dropped, so the flatter
  // the device lies, the weaker the pull.
  engine::Physics2D::SetGravity({9.8f * g.x, 9.8f * g.y});
}

// ---- dragging ----

void PDDraggableObject::Start() {
  _TargetJoint2D = GetComponent<engine::TargetJoint2D>();
  if (!_TargetJoint2D) throw std::logic_error(MissingJointError);
}

void PDDraggableObject::Click() {
  _Triggered = true;
  if (auto* joint = _TargetJoint2D.Get()) joint->SetEnabled(true);
}

void PDDraggableObject::Update() {
  if (!_Triggered) return;
  // The release is tested before the target is moved, so the joint is switched off without one
  // last jump.
  if (engine::Input::PrimaryPointer().up) {
    _Triggered = false;
    if (auto* joint = _TargetJoint2D.Get()) joint->SetEnabled(false);
    return;
  }
  if (auto* joint = _TargetJoint2D.Get()) joint->SetTarget(FingerWorld(engine::Camera::Main()));
}

void PDClickableObjectsManager::Update() {
  const engine::PointerState pointer = engine::Input::PrimaryPointer();
  engine::Camera* camera = _Camera.Get();
  if (!pointer.down || !camera) return;
  const engine::RaycastHit2D hit =
      engine::Physics2D::GetRayIntersection(camera->ScreenPointToRay({pointer.position.x, pointer.position.y, 0}));
  engine::Collider2D* collider = hit.Collider();
  if (!collider) return;
  engine::Rigidbody2D* body = collider->AttachedRigidbody();
  // A collider may sit on a child of the body, so the clickable component is looked up on the
  // body's object when there is one.
  engine::SceneObject& object = body ? body->Object() : collider->Object();
  if (auto* clickable = object.GetComponent<PDClickableObject>()) clickable->Click();
}

}  // namespace VTPhysicsDrawings
