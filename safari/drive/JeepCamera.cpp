/*
 * Keeps track of which animals are wholly inside the camera's view, zooms the camera when one is
 * near, and turns the camera by tilt or drag. Trigger callbacks on the pyramid test each collider
 * and signal its entry or exit; the collision view turns those signals into a list of revealed
 * animals. The rig reads that list about once a second to choose zoom-in or zoom-out, then waits
 * for the animation before switching the photo controls. Steering runs separately on the camera
 * and shares nothing with the zoom beyond the pause.
 */
#include "safari/drive/JeepCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/space/Collider.h"
#include "engine/space/Physics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "safari/animals/Animals.h"
#include "safari/app/ApplicationController.h"
#include "safari/drive/GameManager.h"

namespace Tessant::PellowMiniSafari {

// ---- the view volume ----

void FrustumPyramid::Init() {
  // Runs once, because both this component's Awake and the rig's Awake call it, in either order.
  if (initialized) return;
  initialized = true;
  if (engine::Transform* sphere = frustumSphere.Get()) {
    const engine::MeshFilter* filter = sphere->GetComponent<engine::MeshFilter>();
    const float depth = filter && filter->sharedMesh ? filter->sharedMesh->GetBounds().Size().z : 0.0f;
    // World depth of the sphere mesh. Without a sphere or mesh it stays 0, and the pyramid's scale
    // collapses to zero with it.
    sphereRay = depth * sphere->LossyScale().z;
  }
  const engine::Vector3 p = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({p.x, -sphereRay / 2.0f, p.z});
  const float fov = cameraFrustumReference ? cameraFrustumReference->fieldOfView : 60.0f;
  // Half the field of view gives the half-extent per unit of depth: at 60 degrees the tangent is
  // about 0.577, so a range of 100 gives a z scale of 57.7 and, at 16:9, an x scale of about
  // 102.6.
  tanFov = std::tan(fov / 2.0f * engine::Mathf::Deg2Rad);
  originalScale_16_9 = {tanFov * sphereRay * 16.0f / 9.0f, sphereRay / 2.0f, tanFov * sphereRay};
  GetTransform().SetLocalScale(originalScale_16_9);
}

// Scales from the stored 16:9 size rather than the current one, so repeated calls don't compound.
// Init must have run first. A width of 1440 gives 1440 / 1920 = 0.75 of the original x scale; the
// range on y is left alone.
void FrustumPyramid::SetFrustumSize(float width, float height) {
  scale = {originalScale_16_9.x * width / X_CANVAS_16_9, originalScale_16_9.y, originalScale_16_9.z * height / Z_CANVAS_16_9};
  GetTransform().SetLocalScale(scale);
}

// Casts from the point towards the pyramid's own position. A hit on the way means a wall lies
// between them, so the point is outside. Triggers have to be included in the query because the
// pyramid is one.
bool FrustumPyramid::ContainsPoint(engine::Vector3 point) const {
  const engine::Vector3 to = GetTransform().Position() - point;
  const float distance = to.Magnitude();
  // A point exactly at the pyramid's position has no direction to cast in, and dividing by the
  // distance would fail.
  if (distance <= 0) return true;
  return !engine::Physics::Raycast(point, to / distance, distance, layerMask, engine::QueryTriggerInteraction::Collide);
}

// Tests two opposite corners of the world-aligned bounds, not all eight, which costs two raycasts
// per call.
bool FrustumPyramid::IsTotallyOverlap(const engine::Collider& collider) const {
  const engine::Bounds b = collider.GetBounds();
  return ContainsPoint(b.Max()) && ContainsPoint(b.Min());
}

float FrustumPyramid::GetFov() const { return cameraFrustumReference ? cameraFrustumReference->fieldOfView : 0.0f; }
float FrustumPyramid::GetAspectRatio() const { return cameraFrustumReference ? cameraFrustumReference->Aspect() : 0.0f; }

bool FrustumPyramid::Holds(const engine::Collider& collider) const {
  return std::any_of(collidingList.begin(), collidingList.end(),
                     [&](const engine::Ref<engine::Collider>& c) { return c.Get() == &collider; });
}

// The exit signal fires just for a collider that was held, so one that brushed the volume without
// ever being wholly inside causes no exit. The same pass drops references whose collider has been
// destroyed.
void FrustumPyramid::Remove(engine::Collider& collider) {
  if (!Holds(collider)) return;
  std::erase_if(collidingList, [&](const engine::Ref<engine::Collider>& c) { return c.Get() == &collider || !c; });
  onCollidingObjectExit(&collider);
}

// Called on entering and again while the collider stays, since an object usually touches the
// volume before it is wholly inside. Holds keeps the enter signal to one per inclusion, and losing
// a corner counts as an exit even though the trigger contact goes on.
void FrustumPyramid::Check(engine::Collider& other) {
  if (IsTotallyOverlap(other)) {
    if (!Holds(other)) {
      collidingList.emplace_back(&other);
      onCollidingObjectEnter(&other);
    }
  } else {
    Remove(other);
  }
}

void FrustumPyramid::OnTriggerExit(engine::Collider& other) { Remove(other); }

// ---- the animals in view ----

PlayerCollisionView::~PlayerCollisionView() {
  // The handlers capture this object, so they must be gone before it is.
  m_enter.Disconnect();
  m_exit.Disconnect();
}

void PlayerCollisionView::Init(Player& player, FrustumPyramid& pyramid) {
  owner = &player;
  m_enter = pyramid.onCollidingObjectEnter.ConnectScoped([this](engine::Collider* c) { OnEnter(c); });
  m_exit = pyramid.onCollidingObjectExit.ConnectScoped([this](engine::Collider* c) { OnExit(c); });
}

void PlayerCollisionView::OnEnter(engine::Collider* collider) {
  Animal* animal = collider ? collider->GetComponent<Animal>() : nullptr;
  if (!animal) return;
  collidingTargetList.emplace_back(animal);
  animal->SetRevealed(true);
}

void PlayerCollisionView::OnExit(engine::Collider* collider) {
  Animal* animal = collider ? collider->GetComponent<Animal>() : nullptr;
  if (animal) RemoveNPC(*animal);
}

// Hides the animal again only if it was listed, so calling this for an animal not in view changes
// nothing.
void PlayerCollisionView::RemoveNPC(Animal& animal) {
  const auto it = std::find_if(collidingTargetList.begin(), collidingTargetList.end(),
                               [&](const engine::Ref<Animal>& a) { return a.Get() == &animal; });
  if (it == collidingTargetList.end()) return;
  collidingTargetList.erase(it);
  animal.SetRevealed(false);
}

// Refills the shared snapshot, so a result from an earlier call changes under its holder; copy it
// to keep it. Destroyed animals are skipped, and each remaining one costs a box cast.
const std::vector<Animal*>& PlayerCollisionView::GetCollidingTargetList() {
  collidingTargetSnapshotList.clear();
  for (const engine::Ref<Animal>& animal : collidingTargetList)
    if (animal && !IsNPCBlockedByOther(*animal)) collidingTargetSnapshotList.push_back(animal.Get());
  return collidingTargetSnapshotList;
}

std::vector<Animal*> PlayerCollisionView::GetNearestCollidingTargetList() {
  std::vector<Animal*> near;
  ApplicationController* app = ApplicationController::Instance();
  // The zoom reaches a quarter further than the distance a photo accepts: with a maximum of 20,
  // animals up to 25 count here. Without the application the limit is 0.
  const float limit = 1.25f * (app ? app->GetLevelTable().maxAnimalDistance : 0.0f);
  for (const engine::Ref<Animal>& animal : collidingTargetList)
    if (animal && animal->GetDistance() <= limit && IsNPCInPlayerLOS(*animal)) near.push_back(animal.Get());
  return near;
}

// Sweeps a box the size of the animal's bounds from the animal to the rig and looks for anything
// in between. With no owner, or with both at the same position, nothing counts as blocking.
bool PlayerCollisionView::IsNPCBlockedByOther(Animal& animal) const {
  if (!owner) return false;
  NPCView* view = animal.GetView();
  const engine::Bounds bounds = view ? view->GetGlobalColliderBounds() : engine::Bounds(animal.GetTransform().Position(), {});
  const engine::Vector3 v = owner->GetTransform().Position() - animal.GetTransform().Position();
  const float length = v.Magnitude();
  if (length <= 0) return false;
  const std::string& own = animal.Object().Name();
  const std::string pyramid = owner->GetFrustumPyramid() ? owner->GetFrustumPyramid()->Object().Name() : std::string();
  const std::string& rig = owner->Object().Name();
  for (const engine::RaycastHit& hit : engine::Physics::BoxCastAll(bounds.center, bounds.extents, v / length,
                                                                   animal.GetTransform().Rotation(), length)) {
    // Hits are told apart by object name, not identity. The animal, the pyramid and the rig must
    // be excluded, as the sweep can touch them itself; renaming one of those objects at run time
    // is picked up, since names are read on each call.
    const std::string& name = hit.collider->Object().Name();
    if (name != own && name != pyramid && name != rig) return true;
  }
  return false;
}

// Stricter than the box sweep: a single ray starts 3 units ahead of the animal, and the first
// thing it hits must carry the rig's name. Hitting nothing counts as no line of sight.
bool PlayerCollisionView::IsNPCInPlayerLOS(Animal& animal) const {
  if (!owner) return false;
  const engine::Vector3 from = animal.GetTransform().Position() + animal.GetTransform().Forward() * 3.0f;
  const engine::Vector3 to = owner->GetTransform().Position() - from;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, to.Normalized(), hit)) return false;
  return hit.collider && hit.collider->Object().Name() == owner->Object().Name();
}

// ---- the rig ----

void Player::Awake() {
  FrustumPyramid* pyramid = frustumPyramid.Get();
  // Must come before SetFrustumSize below, which multiplies the scale that Init stores.
  if (pyramid) pyramid->Init();
  if (engine::RectTransform* area = playerTransform.Get()) {
    const engine::Rect r = area->GetRect();
    if (engine::BoxCollider* box = area->GetComponent<engine::BoxCollider>()) {
      box->size = {r.width, r.height, 100.0f};
      box->center = {0.0f, 0.0f, 1.15f};
    }
    if (pyramid) pyramid->SetFrustumSize(r.width, r.height);
  }
  audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
  playerCollisionView = std::make_unique<PlayerCollisionView>();
  if (pyramid) playerCollisionView->Init(*this, *pyramid);
}

engine::Camera* Player::GetCamera() const { return frustumPyramid ? frustumPyramid->GetCamera() : nullptr; }
float Player::GetFov() const { return frustumPyramid ? frustumPyramid->GetFov() : 0.0f; }
float Player::GetAspectRatio() const { return frustumPyramid ? frustumPyramid->GetAspectRatio() : 0.0f; }
float Player::GetSphereRay() const { return frustumPyramid ? frustumPyramid->GetSphereRay() : 0.0f; }

void Player::SetPauseEnabled(bool value) {
  engine::Camera* camera = GetCamera();
  if (MoveCamera* steering = camera ? camera->GetComponent<MoveCamera>() : nullptr) steering->SetPauseEnabled(value);
}

void Player::Update() {
  GameManager* manager = GameManager::Instance();
  if (!manager || !manager->GetCameraMovement()) return;
  // While paused the zoom state is dropped at once, but the animation follows later in
  // PauseZoomOut. Clearing the flag first keeps later paused frames from starting that coroutine
  // again.
  if (manager->IsGamePaused()) {
    if (cameraZoomed) {
      cameraZoomed = false;
      cameraTimer = 0;
      StartCoroutine(PauseZoomOut());
    }
    return;
  }
  // The raycasts below run about once a second; the frames between just add up time. The second
  // timer measures how long a zoomed camera has gone without a near animal.
  if (updateTimer < 1.0f) {
    updateTimer += engine::Time::DeltaTime();
    if (cameraZoomed) cameraTimer += engine::Time::DeltaTime();
    return;
  }
  updateTimer = 0;
  ApplicationController* app = ApplicationController::Instance();
  if (!playerCollisionView) return;
  if (!playerCollisionView->GetNearestCollidingTargetList().empty()) {
    if (!cameraZoomed) {
      // Set before ZoomWait starts, because that coroutine reads the flag at its end to decide
      // whether the photo controls show.
      cameraZoomed = true;
      if (cameraAnimator) cameraAnimator->SetTrigger(FSM_Animation::ZOOM_IN);
      StartCoroutine(ZoomWait("CameraZoomIn"));
    }
    // Each poll that finds an animal restarts the zoom-out delay. With a delay of 3 and frames of
    // 0.25 seconds, the third empty poll in a row zooms out.
    cameraTimer = 0;
  } else if (cameraZoomed && app && cameraTimer >= app->GetGeneralSettings().GetCameraZoomOutDelay()) {
    cameraTimer = 0;
    cameraZoomed = false;
    if (GameUI* ui = manager->GetGameUI())
      if (StudioKit::Safari::UIButton* button = ui->GetCameraButton()) button->SetHintEnabled(false);
    if (cameraAnimator) cameraAnimator->SetTrigger(FSM_Animation::ZOOM_OUT);
    StartCoroutine(ZoomWait("CameraZoomOut"));
  }
}

engine::Routine Player::PauseZoomOut() {
  co_yield engine::WaitForSeconds{2.0f};
  if (cameraAnimator) cameraAnimator->SetTrigger(FSM_Animation::ZOOM_OUT);
  engine::Routine wait = ZoomWait("CameraZoomOut");
  co_yield std::move(wait);
}

// Waits for the named state to begin, then for it to play through or be left. The first yield
// gives the animator a frame to take the trigger. The reference is fetched again after each later
// yield, as the animator may be destroyed meanwhile.
engine::Routine Player::ZoomWait(const char* stateName) {
  co_yield nullptr;
  engine::Animator* animator = cameraAnimator.Get();
  if (animator) {
    while (animator && !animator->GetCurrentAnimatorStateInfo(0).IsName(stateName)) {
      co_yield nullptr;
      animator = cameraAnimator.Get();
    }
    while (animator) {
      const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
      if (!info.IsName(stateName) || info.normalizedTime >= 1.0f) break;
      co_yield nullptr;
      animator = cameraAnimator.Get();
    }
  }
  // Uses the flag as it is now, so if the zoom was reversed during the wait, the controls follow
  // the newer state.
  if (GameManager* manager = GameManager::Instance())
    if (GameUI* ui = manager->GetGameUI()) ui->SetPhotoUIEnabled(cameraZoomed);
}

// ---- steering ----

void MoveCamera::Reset() {
  engine::Transform& t = GetTransform();
  // The present pose becomes the new reference for rotation, height and depth. With a local y of 2
  // and a height offset of 1, dragging is later held between 1.5 and 2.5.
  originalRotation = t.Rotation();
  const engine::Vector3 local = t.LocalPosition();
  max_height = local.y + height_Offset / 2.0f;
  min_height = local.y - height_Offset / 2.0f;
  z_offset = local.z;
  attachedCamera = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
  pause = false;
  firstpoint = secondpoint = engine::Vector3();
  xAngTemp = yAngTemp = 0;
  xAngle = 0;
  // 180 stands for level, since MoveStep sets the pitch to 180 minus this angle.
  yAngle = 180;
  isMouseDown = false;
  mouseMoveTreshold = static_cast<float>(engine::Screen::Width()) * MOVE_THRESHOLD_PERCENTAGE;
  if (!cameraContainer && t.Parent()) cameraContainer = engine::Ref<engine::SceneObject>(&t.Parent()->Object());
}

void MoveCamera::Start() {
  isInitialized = true;
  if (movementType == MovementType::Gyro && !EnableGyro()) movementType = MovementType::Panning;
}

// Returns the mode actually in force, which is Panning when the gyroscope is unavailable. A real
// change goes through Reset and so also lifts a pause. Before Start the sensor is left alone;
// Start then enables it.
MoveCamera::MovementType MoveCamera::SetMovementType(MovementType type) {
  if (type == movementType) return movementType;
  movementType = type;
  Reset();
  if (isInitialized && movementType == MovementType::Gyro && !EnableGyro()) movementType = MovementType::Panning;
  return movementType;
}

bool MoveCamera::EnableGyro() {
  if (!engine::Input::SupportsGyroscope()) return false;
  engine::Input::SetGyroEnabled(true);
  rot = engine::Quaternion(0, 0, 1, 0);
  return true;
}

// Success switches the sensor on without changing the movement type; failure falls back to
// Panning.
bool MoveCamera::TryToEnableGyro() {
  if (EnableGyro()) return true;
  SetMovementType(MovementType::Panning);
  return false;
}

void MoveCamera::ResetCameraPosition() { GetTransform().SetRotation(originalRotation); }

void MoveCamera::GyroModifyCamera() {
  const engine::Quaternion a = engine::Input::Gyro().attitude;
  GetTransform().SetRotation(engine::Quaternion(a.x, a.y, -a.z, -a.w));
}

void MoveCamera::Update() {
  if (pause || !isMovementEnabled) return;
  switch (movementType) {
    case MovementType::Gyro: {
      // Setting the attitude afresh each frame keeps the two fixed turns that follow from
      // accumulating.
      GetTransform().SetRotation(engine::Input::Gyro().attitude);
      GetTransform().Rotate({0, 0, 180}, false);
      GetTransform().Rotate({90, 180, 0}, true);
      break;
    }
    case MovementType::Panning: Pan(); break;
    case MovementType::RotationByDistance: RotateByDistance(); break;
  }
}

// A press stores an anchor point and the angles at that moment, and each move is computed from
// that anchor rather than from the last frame. Touch and mouse share the same anchor.
void MoveCamera::Pan() {
  for (const engine::Touch& touch : engine::Input::Touches()) {
    const engine::Vector3 p{touch.position.x, touch.position.y, 0};
    if (touch.phase == engine::TouchPhase::Began) {
      firstpoint = p;
      xAngTemp = xAngle;
      yAngTemp = yAngle;
    } else if (touch.phase == engine::TouchPhase::Moved) {
      MoveStep(p);
    }
  }
  if (engine::Input::GetMouseButton(0)) {
    const engine::Vector2 m = engine::Input::MousePosition();
    const engine::Vector3 p{m.x, m.y, 0};
    if (!isMouseDown) {
      firstpoint = p;
      xAngTemp = xAngle;
      yAngTemp = yAngle;
      isMouseDown = true;
    }
    MoveStep(p);
  } else if (isMouseDown) {
    isMouseDown = false;
  }
}

namespace {
// Corrects by one turn at most, so input must lie between -360 and 720: -10 becomes 350, 370
// becomes 10, and 360 itself stays.
float Wrap360(float a) {
  if (a < 0) a += 360.0f;
  if (a > 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

void MoveCamera::MoveStep(engine::Vector3 p) {
  secondpoint = p;
  // Movement within 1% of the screen width of the anchor is ignored, so a tap doesn't turn the
  // camera; on a 1920-pixel screen that is 19.2 pixels.
  if ((p - firstpoint).Magnitude() <= mouseMoveTreshold) return;
  const float w = static_cast<float>(std::max(1, engine::Screen::Width()));
  const float h = static_cast<float>(std::max(1, engine::Screen::Height()));
  // A full-height drag is worth 90 degrees and a full-width one 180. On a 1080-pixel height,
  // moving up 108 from level gives 180 - 9 = 171, a pitch of 9.
  yAngle = Wrap360(yAngTemp - (p.y - firstpoint.y) * 90.0f / h);
  float dx = (p.x - firstpoint.x) * 180.0f / w;
  if (yAngle > 90.0f && yAngle < 270.0f) dx = -dx;
  xAngle = Wrap360(xAngTemp + dx);
  // With a limit of 30 this allows 150 to 210. Until SetMaxXRotation is called both limits are 0,
  // and the pitch stays level.
  yAngle = std::clamp(yAngle, min_angle + 180.0f, max_angle + 180.0f);
  GetTransform().SetRotation(engine::Quaternion::Euler(180.0f - yAngle, xAngle, 0));
}

void MoveCamera::RotateByDistance() {
  engine::EventSystem* events = engine::EventSystem::Current();
  if (!events) return;
  const engine::Vector2 m = engine::Input::MousePosition();
  const engine::Vector3 mouse{m.x, m.y, 0};
  // A drag can begin only off the interface, but once begun it goes on over it until the button is
  // released. The origin stays at the press point, so the offset acts as a turning rate applied on
  // each frame.
  if (engine::Input::GetMouseButtonDown(1) && !events->IsPointerOverGameObject()) {
    dragOrigin = mouse;
    isRotating = true;
  }
  if (engine::Input::GetMouseButtonDown(2) && !events->IsPointerOverGameObject()) {
    dragOrigin = mouse;
    isDragging = true;
  }
  if (!engine::Input::GetMouseButton(1)) isRotating = false;
  if (!engine::Input::GetMouseButton(2)) isDragging = false;
  engine::Camera* camera = attachedCamera.Get();
  if (!camera) return;
  const engine::Vector3 v = camera->ScreenToViewportPoint(mouse - dragOrigin);
  engine::Transform& t = GetTransform();
  if (isRotating) {
    t.Rotate(engine::Vector3{-v.y * turnSpeed, 0, 0}, false);
    t.Rotate(engine::Vector3{0, v.x * turnSpeed, 0}, true);
    const engine::Vector3 e = t.LocalEulerAngles();
    // Euler angles come back as 0 to 360, so they are made signed before clamping: 350 becomes
    // -10, passes a limit of 30, and is stored as 350 again.
    float x = e.x > 180.0f ? e.x - 360.0f : e.x;
    x = std::clamp(x, min_angle, max_angle);
    if (x < 0) x += 360.0f;
    t.SetLocalEulerAngles({x, e.y, e.z});
  }
  if (isDragging) {
    t.Translate({0, v.y * dragSpeed, 0}, false);
    const engine::Vector3 p = t.LocalPosition();
    // Holds the height within the range set in Reset and restores the depth.
    t.SetLocalPosition({p.x, std::clamp(p.y, min_height, max_height), z_offset});
  }
}

}  // namespace Tessant::PellowMiniSafari
