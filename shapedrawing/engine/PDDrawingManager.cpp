/*
 * Turns pointer input into strokes for the physics activity and links the base drawing manager to
 * the store's events. Start registers with the store and sets the defaults; Update then stays idle
 * until the intro event arrives through Refresh. From there a press raises the shared freeze flag
 * and may begin a stroke, holding extends it and the release ends it.
 */
#include "shapedrawing/engine/PDDrawingManager.h"

#include "engine/device/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/events/EventSystem.h"
#include "shapedrawing/engine/PDDrawingComponents.h"
#include "shapedrawing/physics/PDHost.h"

namespace VTPhysicsDrawings {

namespace {

bool PointerOverUI() {
  engine::EventSystem* events = engine::EventSystem::Current();
  return events && events->IsPointerOverGameObject();
}

}  // namespace

void PDDrawingManager::Start() {
  PDStore::Instance()->RegisterObserver(this);
  IgnoreDrawnLayer();
  // These assignments replace whatever was set before Start, so per-scene overrides have to be
  // written afterwards.
  ColorStart = ColorEnd = engine::Color::Black();
  WidthStart = WidthEnd = 0.2f;
  VerticesDistance = 0.1f;
  MassCenterPrecision = 100;
  ColliderType = PDColliderTypeChoices::PolygonCollider;
  FixedPosition = false;
  ShowMassCenter = false;
  DynamicMass = true;
  MassScale = 1.0f;
  GravityScale = 1.0f;
  OverlapHandling = PDOverlapHandlingChoices::FollowTheEdge;
  _CloneNumber = 0;
  _PosCount = 0;
  // Templates here are builders: the line of each new drawing is set up when it is made.
}

void PDDrawingManager::OnDestroy() {
  // The store may be gone before this object at shutdown, and the flag keeps a second call from
  // unregistering twice.
  if (_Unregistered || !PDStore::InstanceExists()) return;
  PDStore::Instance()->UnregisterObserver(this);
  _Unregistered = true;
}

bool PDDrawingManager::Freeze() const { return PDFreezeMoving::Freeze(); }
void PDDrawingManager::SetFreeze(bool freeze) { PDFreezeMoving::SetFreeze(freeze); }

void PDDrawingManager::AddFreezeComponent(engine::SceneObject& drawing) {
  if (!drawing.GetComponent<PDFreezeMoving>()) drawing.AddComponent<PDFreezeMoving>();
}

void PDDrawingManager::StrokeFinished() { PDDispatcher::Instance().Dispatch(std::make_shared<PDShapeCreated>()); }

void PDDrawingManager::Update() {
  if (!_IsReady) return;
  const engine::PointerState pointer = engine::Input::PrimaryPointer();
  const engine::Vector2 finger = FingerWorldPosition();
  if (OverlapHandling == PDOverlapHandlingChoices::CutAfterCollision) {
    const engine::Vector3 at = PointerPosition();
    _Hit = engine::Physics2D::Raycast({at.x, at.y}, {0, 0}, engine::Physics2D::kInfinity, LayerMask);
  }
  // A ray with zero direction acts as a point test: it finds the collider lying under the finger.
  _MouseRay = engine::Physics2D::Raycast(finger, {0, 0}, engine::Physics2D::kInfinity, LayerMask);

  if (pointer.down) {
    if (PointerOverUI()) return;
    // Raised before the PDPreventDraw test, so drawings freeze even when the press lands on an
    // area that refuses the stroke.
    SetFreeze(true);
    if (engine::Collider2D* hit = _MouseRay.Collider(); hit && hit->GetComponentInParent<PDPreventDraw>())
      _CanDraw = false;
    if (_CanDraw) BeginStroke();
  }
  // Over the UI the stroke is only paused: it is not extended there, but it is not ended either.
  if (pointer.held && _CanDraw && !PointerOverUI()) HoldStroke();
  // A stroke in progress ends wherever the finger lifts, over a button too; a touch that began on the UI
  // started none.
  if (pointer.up && (Freeze() || !PointerOverUI())) EndStroke();
}

void PDDrawingManager::Refresh(Flux::EventPtr refreshEvent) {
  if (Flux::Is<PDBackgroundAnimFinished>(refreshEvent)) {
    _IsReady = true;
  } else if (Flux::Is<PDReset>(refreshEvent)) {
    TrackAnalyticsEvent("Reset Shapes", "");
    engine::Transform* holder = ShapesHolder.Get();
    if (!holder) return;
    std::vector<engine::SceneObject*> drawings;
    // The children are collected first, so destroying them cannot disturb the walk over the
    // holder's child list.
    for (size_t i = 0; i < holder->ChildCount(); ++i) drawings.push_back(&holder->GetChild(i)->Object());
    for (engine::SceneObject* drawing : drawings) engine::Destroy(drawing);
  }
}

}  // namespace VTPhysicsDrawings
