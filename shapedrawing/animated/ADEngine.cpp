/*
 * Connects the shared shape-drawing mechanics to the animated drawings' store, sounds and sheets.
 * A press seen in ADDrawingManager::Update raises the freeze flag held by ADFreezeMoving, and the
 * coroutines that handle a finished stroke poll that flag, so their work starts once it has
 * dropped. Classify then stops the drawing sound, adds a collision detector and colours the line.
 * The helpers look up the drawing manager through the store at call time and get null while no
 * store exists.
 */
#include "shapedrawing/animated/ADEngine.h"

#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/LineRenderer.h"
#include "engine/media/drawing/Material.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "shapedrawing/animated/ADSheets.h"
#include "shapedrawing/animated/ADStore.h"

namespace VTAnimatedDrawings {

namespace {

// Asks InstanceExists before touching Instance(), so a lookup made without a store yields null.
VTPhysicsDrawings::ShapeDrawingManager* StoreManager() {
  return ADStore::InstanceExists() ? ADStore::Instance()->DrawingManager() : nullptr;
}

// Cuts at commas without trimming: "a,,b" gives "a", "" and "b", and an empty text gives one empty
// entry. RefusedByScreen skips empty entries.
std::vector<std::string> SplitTags(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

}  // namespace

// ---- drawing manager ----

void ADDrawingManager::Start() {
  IgnoreDrawnLayer();
  if (engine::SceneObject* pointer = engine::Find("MousePointer")) {
    MousePointer = pointer;
    MousePointerCircleCollider = pointer->GetComponent<engine::CircleCollider2D>();
    MousePointerTargetJoin = pointer->GetComponent<engine::TargetJoint2D>();
  }
  _CloneNumber = 0;
  ColorStart = ColorEnd = engine::Color::Black();
  FixedPosition = false;
  IsPermanent = true;
  MassCenterPrecision = 100;
  ColliderType = VTPhysicsDrawings::PDColliderTypeChoices::PolygonCollider;
  ShowMassCenter = false;
  DynamicMass = true;
  MassScale = 1.0f;
  GravityScale = 1.0f;
  OverlapHandling = VTPhysicsDrawings::PDOverlapHandlingChoices::FollowTheEdge;
  FreezeWhileDrawing = true;
  // Split once here; a later change to tagCantDraw does not reach RefusedByScreen.
  tagsCantdraw = SplitTags(tagCantDraw);
  // The lines are drawn with the store's pre-multiplied shader (set up on each new stroke).
  if (ADStore::InstanceExists()) PathMaterial = std::make_shared<engine::Material>(ADStore::Instance()->PreMultiplyShader());
}

// Goes to the one flag in ADFreezeMoving, so the coroutines waiting for a release see what Update
// sets on a press.
bool ADDrawingManager::Freeze() const { return ADFreezeMoving::Freeze(); }
void ADDrawingManager::SetFreeze(bool freeze) { ADFreezeMoving::SetFreeze(freeze); }

void ADDrawingManager::AddFreezeComponent(engine::SceneObject& drawing) {
  if (!drawing.GetComponent<ADFreezeMoving>()) drawing.AddComponent<ADFreezeMoving>();
}

// Casts the primary pointer's position through the canvas raycaster and refuses on the first hit
// whose layer bit is in LayerMask or whose tag is listed. An element on layer 5, for instance, is
// tested against 1 << 5 = 32. Without an event system or a raycaster nothing is refused.
bool ADDrawingManager::RefusedByScreen() const {
  engine::GraphicRaycaster* raycaster = Raycaster.Get();
  if (!engine::EventSystem::Current() || !raycaster) return false;
  engine::PointerEventData data;
  data.position = engine::Input::PrimaryPointer().position;
  std::vector<engine::RaycastResult> hits;
  raycaster->Raycast(data, hits);
  for (const engine::RaycastResult& hit : hits) {
    const engine::SceneObject* element = hit.gameObject.Get();
    if (!element) continue;
    if ((LayerMask & (1 << element->Layer())) != 0) return true;
    for (const std::string& tag : tagsCantdraw)
      if (!tag.empty() && !element->Tag().empty() && tag == element->Tag()) return true;
  }
  return false;
}

void ADDrawingManager::Update() {
  const engine::PointerState pointer = engine::Input::PrimaryPointer();
  if (OverlapHandling == VTPhysicsDrawings::PDOverlapHandlingChoices::CutAfterCollision) {
    const engine::Vector3 at = PointerPosition();
    _Hit = engine::Physics2D::Raycast({at.x, at.y}, {0, 0}, engine::Physics2D::kInfinity, LayerMask);
  }
  if (pointer.down) {
    // The flag goes up before the refusal check, so a press on a refused element also counts as a
    // finger down for the waiting coroutines.
    SetFreeze(true);
    if (RefusedByScreen()) _CanDraw = false;
    if (_CanDraw) BeginStroke();
  }
  if (pointer.held && _CanDraw) HoldStroke();
  // Not tied to _CanDraw: the release reaches EndStroke after a refused press as well.
  if (pointer.up) EndStroke();
}

// ---- helpers ----

VTPhysicsDrawings::ShapeDrawingManager* ADFreezeMoving::FindManager() const { return StoreManager(); }
VTPhysicsDrawings::ShapeDrawingManager* ADDestroyPath::FindManager() const { return StoreManager(); }
bool ADDestroyPath::StoreExists() const { return ADStore::InstanceExists(); }
VTPhysicsDrawings::ShapeDrawingManager* ADDrawingManagerDisabler::FindManager() const { return StoreManager(); }
VTPhysicsDrawings::ShapeDrawingManager* ADCustomDrawingManagerSettings::FindManager() const { return StoreManager(); }

void ADCustomDrawingManagerSettings::ApplyTo(VTPhysicsDrawings::ShapeDrawingManager& manager) {
  manager.FreezeWhileDrawing = FreezeWhileDrawing;
  manager.IsPermanent = IsPermanent;
  PDCustomDrawingManagerSettings::ApplyTo(manager);
}

void ADCustomDrawnObject::Awake() {
  StartCoroutine(PlaceAtDepth());
  StartCoroutine(SettleAfterRelease());
}

engine::Routine ADCustomDrawnObject::PlaceAtDepth() {
  // Waiting for the end of the frame lets position changes made earlier in it stand; only z is
  // replaced.
  co_yield engine::WaitForEndOfFrame{};
  const engine::Vector3 p = GetTransform().Position();
  GetTransform().SetPosition({p.x, p.y, Zed});
}

engine::Routine ADCustomDrawnObject::SettleAfterRelease() {
  while (ADFreezeMoving::Freeze()) co_yield engine::WaitForEndOfFrame{};
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetBodyType(BodyType);
  if (auto* collider = GetComponent<engine::Collider2D>()) engine::Destroy(collider);
}

void ADGyroscopeGravity::FixedUpdate() {
  if (engine::Input::GyroEnabled()) return;
  const engine::Vector3 g = engine::Input::Gyro().gravity;
  engine::Physics2D::SetGravity({9.8f * g.x, 9.8f * g.y});
}

void ADSheetSceneObject::OnDestroy() { RemoveFromSheet(); }

void ADSheetSceneObject::RemoveFromSheet() {
  if (ADSheet* sheet = _Sheet.Get()) sheet->RemoveSceneObject(&Object());
}

void ADShapeEvaluator::OnLowMemory() { engine::Resources::UnloadUnusedAssets(); }

void ADCustomShapesHelper::Start() { StartCoroutine(Register()); }

engine::Routine ADCustomShapesHelper::Register() {
  // The wait moves registration out of Start. ADShapeEvaluator::Start empties its list, so a shape
  // put into that list before it ran would be lost.
  co_yield engine::WaitForFixedUpdate{};
  for (const auto& definition : _PdCustomShapes) {
    if (!definition) continue;
    definition->Initialize();
    if (ADStore::InstanceExists()) ADStore::Instance()->AddCustomShape(definition);
  }
}

// ---- finished strokes ----

void ADDrawnClassification::Awake() {
  _MainCamera = engine::Camera::Main();
  StartCoroutine(Classify());
  Dispatch<ADPlayAudioShot>(ADAudioType::Draw, true);
}

// A stroke destroyed while the finger is still down never reaches the stop in Classify, so the
// looping sound is ended here too. The base handler must still run to take the object off its
// sheet.
void ADDrawnClassification::OnDestroy() {
  if (ADStore::InstanceExists()) Dispatch<ADStopAudioShot>(ADAudioType::Draw);
  ADSheetSceneObject::OnDestroy();
}

engine::Routine ADDrawnClassification::Classify() {
  while (ADFreezeMoving::Freeze()) co_yield engine::WaitForEndOfFrame{};
  Dispatch<ADStopAudioShot>(ADAudioType::Draw);
  // Added only after the release, so a line still being drawn has no detector.
  auto* detector = Object().AddComponent<ADShapeCollisionDetector>();
  const engine::Color color = Arm(*detector);
  detector->Classification = this;
  _Classified = true;
  if (auto* line = GetComponent<engine::LineRenderer>()) {
    CloseIfNear(*line);
    line->SetColors(color, color);
  }
}

std::string ADShapeCollisionDetector::ExplosionTemplate() const {
  return ADStore::InstanceExists() ? ADStore::Instance()->ExplosionTemplate() : std::string();
}

void ADShapeCollisionDetector::PlayExplosionSound() const { Dispatch<ADPlayAudioShot>(ADAudioType::Explosion, false); }

void ADShapeCollisionDetector::LeaveSheet() {
  if (auto* classification = Classification.Get()) classification->RemoveFromSheet();
}

void ADExplosion::Start() {
  VTPhysicsDrawings::PDExplosion::AimAgainstGravity(Object());
  StartCoroutine(VTPhysicsDrawings::PDExplosion::Expire(engine::Ref<engine::SceneObject>(&Object()), nullptr));
}

}  // namespace VTAnimatedDrawings
