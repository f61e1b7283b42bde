#pragma once
// The jeep's camera rig: the view volume that knows which animals are wholly in view, the automatic zoom on
// near animals, and the child's steering by tilt or drag.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class Collider;
class MeshFilter;
class RectTransform;
}  // namespace engine

namespace Tessant::PellowMiniSafari {

class Animal;
class NPCBase;
class Player;

// A pyramid-shaped trigger in the shape of the camera's view.
class FrustumPyramid : public engine::Component {
 public:
  static constexpr float X_CANVAS_16_9 = 1920.0f;
  static constexpr float Z_CANVAS_16_9 = 1080.0f;

  engine::Ref<engine::Camera> cameraFrustumReference;
  // Layers the containment rays hit (the pyramid's own).
  int layerMask = 0;
  // Its mesh's depth gives the pyramid's range.
  engine::Ref<engine::Transform> frustumSphere;

  float sphereRay = 0;
  float tanFov = 0;
  engine::Vector3 originalScale_16_9;
  engine::Vector3 scale;
  bool initialized = false;
  std::vector<engine::Ref<engine::Collider>> collidingList;
  engine::Signal<engine::Collider*> onCollidingObjectEnter;
  engine::Signal<engine::Collider*> onCollidingObjectExit;

  void Awake() override { Init(); }
  void Init();
  void SetFrustumSize(float width, float height);
  bool ContainsPoint(engine::Vector3 point) const;
  bool IsTotallyOverlap(const engine::Collider& collider) const;
  void Reset() { collidingList.clear(); }
  float GetFov() const;
  float GetAspectRatio() const;
  float GetSphereRay() const { return sphereRay; }
  engine::Camera* GetCamera() const { return cameraFrustumReference.Get(); }

  void OnTriggerEnter(engine::Collider& other) override { Check(other); }
  void OnTriggerStay(engine::Collider& other) override { Check(other); }
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Check(engine::Collider& other);
  bool Holds(const engine::Collider& collider) const;
  void Remove(engine::Collider& collider);
};

// The animals wholly in view, in order of entry.
class PlayerCollisionView {
 public:
  ~PlayerCollisionView();
  void Init(Player& player, FrustumPyramid& pyramid);
  // The animals in view and not hidden behind something; the same list object every call.
  const std::vector<Animal*>& GetCollidingTargetList();
  // The animals in view, near enough and in the rig's line of sight.
  std::vector<Animal*> GetNearestCollidingTargetList();
  bool IsNPCBlockedByOther(Animal& animal) const;
  bool IsNPCInPlayerLOS(Animal& animal) const;
  void RemoveNPC(Animal& animal);

  const std::vector<engine::Ref<Animal>>& InView() const { return collidingTargetList; }

 private:
  void OnEnter(engine::Collider* collider);
  void OnExit(engine::Collider* collider);

  Player* owner = nullptr;
  std::vector<engine::Ref<Animal>> collidingTargetList;
  std::vector<Animal*> collidingTargetSnapshotList;
  engine::Connection m_enter, m_exit;
};

class Player : public engine::Component {
 public:
  engine::Ref<FrustumPyramid> frustumPyramid;
  // The game area on screen, with a box collider.
  engine::Ref<engine::RectTransform> playerTransform;
  // "CameraZoomIn" / "CameraZoomOut" states, "ZoomIn" / "ZoomOut" triggers.
  engine::Ref<engine::Animator> cameraAnimator;

  void Awake() override;
  void Update() override;

  FrustumPyramid* GetFrustumPyramid() const { return frustumPyramid.Get(); }
  PlayerCollisionView* GetPlayerCollisionView() const { return playerCollisionView.get(); }
  engine::Camera* GetCamera() const;
  float GetFov() const;
  float GetAspectRatio() const;
  float GetSphereRay() const;
  void SetPauseEnabled(bool value);
  bool IsCameraZoomed() const { return cameraZoomed; }

 private:
  engine::Routine PauseZoomOut();
  engine::Routine ZoomWait(const char* stateName);

  std::unique_ptr<PlayerCollisionView> playerCollisionView;
  bool cameraZoomed = false;
  engine::Ref<engine::AudioSource> audioSource;
  float updateTimer = 0;
  float cameraTimer = 0;
};

// Steering of the view camera.
class MoveCamera : public engine::Component {
 public:
  enum class MovementType { Gyro = 0, Panning = 1, RotationByDistance = 2 };
  static constexpr float MOVE_THRESHOLD_PERCENTAGE = 0.01f;

  float turnSpeed = 1.0f;
  float dragSpeed = 1.0f;
  float height_Offset = 1.0f;
  MovementType movementType = MovementType::Panning;
  engine::Ref<engine::SceneObject> cameraContainer;

  void Awake() override { Reset(); }
  void Start() override;
  void Update() override;

  MovementType GetMovementType() const { return movementType; }
  bool UseGyro() const { return movementType == MovementType::Gyro; }
  MovementType SetMovementType(MovementType type);
  void SetMaxXRotation(float angle) {
    max_angle = angle;
    min_angle = -angle;
  }
  bool GetMovementEnabled() const { return isMovementEnabled; }
  void SetMovementEnabled(bool flag) { isMovementEnabled = flag; }
  void SetPauseEnabled(bool flag) { pause = flag; }
  bool EnableGyro();
  bool TryToEnableGyro();
  void ResetCameraPosition();
  void Reset();
  void GyroModifyCamera();

  float XAngle() const { return xAngle; }
  float YAngle() const { return yAngle; }
  float MinAngle() const { return min_angle; }
  float MaxAngle() const { return max_angle; }

 private:
  void Pan();
  void MoveStep(engine::Vector3 p);
  void RotateByDistance();

  engine::Vector3 dragOrigin;
  bool isDragging = false, isRotating = false;
  float max_height = 0, min_height = 0, z_offset = 0, max_angle = 0, min_angle = 0;
  engine::Quaternion originalRotation, rot;
  engine::Ref<engine::Camera> attachedCamera;
  bool pause = false;
  engine::Vector3 firstpoint, secondpoint;
  float xAngle = 0, yAngle = 180, xAngTemp = 0, yAngTemp = 0;
  bool isMouseDown = false;
  float mouseMoveTreshold = 0;
  bool isInitialized = false;
  bool isMovementEnabled = false;
};

}  // namespace Tessant::PellowMiniSafari
