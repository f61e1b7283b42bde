/*
 * Holds the settings and the running state of an orbit camera. The wanted distance, yaw and tilt
 * are public; the private current values trail them and are what the camera is placed by. Start
 * creates the marker to orbit, Follow picks the transform to trail and LateUpdate does the moving,
 * so a snapping Follow takes effect only after Start.
 */
#pragma once
// SurpriseLand's orbit camera: it follows a target at a distance, yaw and tilt that it approaches smoothly,
// keeps its look-at point inside a box, stays above the ground and pulls in when scenery blocks the view.

#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Camera;
class MeshRenderer;
}  // namespace engine

namespace vta {

class SLCamera : public engine::Component {
 public:
  enum class OcclusionHandling { SingleSphereCast = 0, FrustrumRaycast = 1, CircleRaycast = 2 };

  // Set in the scene.
  engine::Vector3 m_LookAt;
  // Wanted distance. LateUpdate writes the clamped value back, here and for the tilt, so a setting
  // outside the limits is lost.
  float m_Distance = 16;
  // Wanted yaw in degrees; overwritten each frame while a target is followed with m_FollowBehind
  // on.
  float m_Rotation = 0;
  float m_Tilt = 45;
  bool m_Smoothing = true;
  float m_MoveDampening = 5;
  float m_ZoomDampening = 5;
  // A rate per second: higher values turn faster. Following behind uses it even with m_Smoothing
  // off, unless m_InstantFollow is set.
  float m_RotationDampening = 5;
  float m_TiltDampening = 5;
  // Limits the look-at point, not the camera. The y range also sets where the ground ray starts
  // and ends.
  engine::Vector3 m_MinBounds{-100, -100, -100};
  engine::Vector3 m_MaxBounds{100, 100, 100};
  float m_MinDistance = 8;
  float m_MaxDistance = 32;
  float m_MinTilt = 30;
  float m_MaxTilt = 85;
  bool m_TerrainHeightViaPhysics = false;
  // Layers that the ground ray can hit, unlike m_TargetIgnoreOccludingLayerMask, which names the
  // layers to leave out.
  int m_TerrainPhysicsLayerMask = engine::LayerMask::kEverything;
  float m_LookAtHeightOffset = 0;
  bool m_FollowBehind = false;
  // Takes the yaw behind the target at once; without m_FollowBehind it has no effect.
  bool m_InstantFollow = false;
  float m_FollowRotationOffset = 0;
  bool m_TargetVisibilityViaPhysics = false;
  int m_TargetIgnoreOccludingLayerMask = 0;
  float m_CameraRadius = 1;
  OcclusionHandling m_OcclusionHandling = OcclusionHandling::SingleSphereCast;
  float m_CircleAngleInterval = 30;
  float m_CircleRadius = 3;
  bool m_ShowDebugCameraTarget = false;

  void Follow(engine::Transform* followTarget, bool snap);
  bool IsFollowing() const { return static_cast<bool>(m_FollowTarget); }
  float GetHeightAt(float x, float z) const;
  void SetUpClippingPlanes();
  void CalculateCirclePoints();
  static engine::Vector3 GetCirclePoint(engine::Vector3 center, float ang, float radius);

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  float CurrentDistance() const { return m_CurrentDistance; }
  float CurrentRotation() const { return m_CurrentRotation; }
  float CurrentTilt() const { return m_CurrentTilt; }
  engine::SceneObject* Target() const { return m_Target.Get(); }
  const std::vector<engine::Vector3>& CirclePoints() const { return m_CirclePoints; }
  // The near-plane corner offsets: upper left, upper right, lower left, lower right.
  engine::Vector3 ShiftUpperLeft() const { return m_ShiftUpperLeft; }
  engine::Vector3 ShiftUpperRight() const { return m_ShiftUpperRight; }
  engine::Vector3 ShiftLowerLeft() const { return m_ShiftLowerLeft; }
  engine::Vector3 ShiftLowerRight() const { return m_ShiftLowerRight; }

 private:
  void FollowBehind(float dt);
  void TestVisibility();
  void Place();

  float m_CurrentDistance = 0;
  float m_CurrentRotation = 0;
  float m_CurrentTilt = 0;
  // Created in Start. The camera orbits this object rather than the followed transform, which is
  // what lets the movement be smoothed.
  engine::Ref<engine::SceneObject> m_Target;
  engine::Ref<engine::MeshRenderer> m_TargetRenderer;
  engine::Ref<engine::Transform> m_FollowTarget;
  engine::Ref<engine::Camera> m_Camera;
  float m_HalfWidth = 0;
  float m_HalfHeight = 0;
  engine::Vector3 m_ShiftUpperLeft, m_ShiftUpperRight, m_ShiftLowerLeft, m_ShiftLowerRight;
  std::vector<engine::Vector3> m_CirclePoints;
  bool m_LastDebugCamera = false;
};

}  // namespace vta
