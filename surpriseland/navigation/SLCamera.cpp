/*
 * Orbits a camera around a marker object that trails the followed transform. Each late update
 * clamps the wanted values, moves the current ones and the marker towards them, lets the optional
 * follow-behind and visibility steps override yaw or distance, and places the camera last. The
 * order matters, as each step works on what the one before left. Nothing moves until Start has
 * made the marker and Follow has named a target.
 */
#include "surpriseland/navigation/SLCamera.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/space/Collider.h"
#include "engine/space/Physics.h"

namespace vta {

namespace {

// Interpolation between two angles in degrees, the short way round.
float LerpAngle(float from, float to, float t) { return from + engine::Mathf::DeltaAngle(from, to) * engine::Mathf::Clamp01(t); }

// The layers a view or ground ray hits: every layer but those of `ignored`.
int AllBut(int ignored) { return ~ignored; }

}  // namespace

// Sets the current values to the wanted ones, so the first frames do not sweep in from zero, and
// creates the marker. Its mesh is hidden and its collider disabled, which keeps it from showing or
// getting in the way of the view rays.
void SLCamera::Start() {
  m_CurrentDistance = m_Distance;
  m_CurrentRotation = m_Rotation;
  m_CurrentTilt = m_Tilt;
  m_Camera = GetComponent<engine::Camera>();
  m_CirclePoints.clear();
  engine::SceneObject* marker = engine::SceneObject::Create("CameraTarget");
  marker->GetTransform().SetLocalScale(engine::Vector3::One() * m_CameraRadius);
  marker->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Sphere(0.5f, 12, 6);
  auto* renderer = marker->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(engine::Material::Solid(engine::Color::Green()));
  renderer->SetEnabled(false);
  marker->AddComponent<engine::CapsuleCollider>()->SetEnabled(false);
  marker->GetTransform().SetPosition(m_LookAt);
  m_Target = marker;
  m_TargetRenderer = renderer;
  m_LastDebugCamera = false;
}

void SLCamera::Update() {
  if (m_ShowDebugCameraTarget == m_LastDebugCamera) return;
  if (m_TargetRenderer) m_TargetRenderer->SetEnabled(m_ShowDebugCameraTarget);
  m_LastDebugCamera = m_ShowDebugCameraTarget;
}

// A snap moves the marker at once, so the view does not glide over from the previous target. It
// needs the marker from Start; before that only the target is stored. A null target stops the
// following and leaves the camera where it is.
void SLCamera::Follow(engine::Transform* followTarget, bool snap) {
  m_FollowTarget = followTarget;
  if (snap && followTarget && m_Target) m_Target->GetTransform().SetPosition(followTarget->Position());
}

void SLCamera::LateUpdate() {
  if (!m_FollowTarget || !m_Target) return;
  const float dt = engine::Time::DeltaTime();
  m_LookAt = m_FollowTarget->Position() + engine::Vector3(0, m_LookAtHeightOffset, 0);
  m_Tilt = engine::Mathf::Clamp(m_Tilt, m_MinTilt, m_MaxTilt);
  m_Distance = engine::Mathf::Clamp(m_Distance, m_MinDistance, m_MaxDistance);
  // Clamped with the height offset included. Past the edge of the box the view stops while the
  // target walks on.
  m_LookAt = {engine::Mathf::Clamp(m_LookAt.x, m_MinBounds.x, m_MaxBounds.x),
              engine::Mathf::Clamp(m_LookAt.y, m_MinBounds.y, m_MaxBounds.y),
              engine::Mathf::Clamp(m_LookAt.z, m_MinBounds.z, m_MaxBounds.z)};
  engine::Transform& marker = m_Target->GetTransform();
  if (m_Smoothing) {
    // The share covered grows with the frame time: 0.02 s at a dampening of 5 gives 0.1, so from
    // 350 towards 10 degrees the yaw goes the short way, to 352.
    m_CurrentRotation = LerpAngle(m_CurrentRotation, m_Rotation, dt * m_RotationDampening);
    m_CurrentDistance = engine::Mathf::Lerp(m_CurrentDistance, m_Distance, dt * m_ZoomDampening);
    m_CurrentTilt = LerpAngle(m_CurrentTilt, m_Tilt, dt * m_TiltDampening);
    marker.SetPosition(engine::Vector3::Lerp(marker.Position(), m_LookAt, dt * m_MoveDampening));
  } else {
    m_CurrentRotation = m_Rotation;
    m_CurrentDistance = m_Distance;
    m_CurrentTilt = m_Tilt;
    marker.SetPosition(m_LookAt);
  }
  // Comes after the smoothing because it replaces the yaw worked out there.
  if (m_FollowBehind) FollowBehind(dt);
  if (m_TargetVisibilityViaPhysics) TestVisibility();
  Place();
}

// Derives the yaw that puts the camera behind the target. Angle gives 0 to 180 without a side, so
// the sign comes from the dot product with world right. A target facing +x has its back towards
// -x: the angle of 90 becomes -90, and with 180 added the yaw is 90, which places the camera on
// the -x side.
void SLCamera::FollowBehind(float dt) {
  const engine::Vector3 back = -m_FollowTarget->Forward();
  float angle = engine::Vector3::Angle(engine::Vector3::Forward(), back);
  if (engine::Vector3::Dot(back, engine::Vector3::Right()) <= 0) angle = -angle;
  float yaw = m_FollowRotationOffset + angle + 180.0f;
  if (!m_InstantFollow) yaw = LerpAngle(m_CurrentRotation, yaw, dt * m_RotationDampening);
  // Storing the wanted yaw as well keeps the next frame's smoothing from pulling back to the old
  // one.
  m_Rotation = m_CurrentRotation = yaw;
}

void SLCamera::TestVisibility() {
  const engine::Vector3 origin = m_Target->GetTransform().Position();
  // The camera still stands where the last frame placed it, since Place runs after this test.
  const engine::Vector3 direction = (GetTransform().Position() - origin).Normalized();
  const int mask = AllBut(m_TargetIgnoreOccludingLayerMask);
  engine::RaycastHit hit;
  switch (m_OcclusionHandling) {
    case OcclusionHandling::SingleSphereCast:
      // The 0.1 keeps the camera just short of the obstacle: a hit at 5 gives 4.9. The result may
      // fall below m_MinDistance, which limits only the wanted distance.
      if (engine::Physics::SphereCast(origin, m_CameraRadius, direction, hit, m_Distance, mask))
        m_CurrentDistance = hit.distance - 0.1f;
      break;
    case OcclusionHandling::FrustrumRaycast: {
      SetUpClippingPlanes();
      for (engine::Vector3 shift : {engine::Vector3::Zero(), m_ShiftUpperLeft, m_ShiftLowerLeft, m_ShiftLowerRight,
                                    m_ShiftUpperRight})
        if (engine::Physics::Raycast(origin + shift, direction, hit, m_Distance, mask)) m_CurrentDistance = hit.distance - 0.1f;
      break;
    }
    case OcclusionHandling::CircleRaycast:
      CalculateCirclePoints();
      break;
  }
}

void SLCamera::Place() {
  const engine::Quaternion rotation = engine::Quaternion::Euler(m_CurrentTilt, m_CurrentRotation, 0);
  // The offset points straight back before it is rotated; a tilt of 45 and a distance of 16 give
  // about 11.3 up and 11.3 back.
  engine::Vector3 position = rotation * engine::Vector3(0, 0, -m_CurrentDistance) + m_Target->GetTransform().Position();
  // Distance does not change the size of things in an orthographic view, so it sets the view size
  // instead.
  if (m_Camera && m_Camera->orthographic) m_Camera->orthographicSize = m_CurrentDistance;
  // Keeps the camera at least one unit above the ground, which counts as 0 when the terrain probe
  // is off.
  position.y = std::max(position.y, GetHeightAt(position.x, position.z) + 1.0f);
  GetTransform().SetRotation(rotation);
  GetTransform().SetPosition(position);
}

void SLCamera::SetUpClippingPlanes() {
  const float nearPlane = m_Camera ? m_Camera->nearClipPlane : 0.3f;
  const float fov = m_Camera ? m_Camera->fieldOfView : 60.0f;
  const float aspect = m_Camera ? m_Camera->Aspect() : 16.0f / 9.0f;
  // With the fallback values this is 0.3 * tan(30 degrees), about 0.173, and the half width is
  // 16/9 of that, about 0.308.
  m_HalfHeight = nearPlane * std::tan(fov * 0.5f * engine::Mathf::Deg2Rad);
  m_HalfWidth = m_HalfHeight * aspect;
  const engine::Vector3 f =
      m_Target ? (m_Target->GetTransform().Position() - GetTransform().Position()).Normalized() : GetTransform().Forward();
  const engine::Vector3 r = GetTransform().Right();
  const engine::Vector3 u = engine::Vector3::Cross(f, r).Normalized();
  const engine::Vector3 ahead = f * nearPlane;
  m_ShiftUpperLeft = -r * m_HalfWidth + u * m_HalfHeight + ahead;
  m_ShiftUpperRight = r * m_HalfWidth + u * m_HalfHeight + ahead;
  m_ShiftLowerLeft = -r * m_HalfWidth - u * m_HalfHeight + ahead;
  m_ShiftLowerRight = r * m_HalfWidth - u * m_HalfHeight + ahead;
}

// An interval of 30 gives n = 12 and 13 points, the last on top of the first, which closes the
// circle. An interval of zero or less leaves the list empty, as does one above 720, where the
// count rounds to 0.
void SLCamera::CalculateCirclePoints() {
  m_CirclePoints.clear();
  if (m_CircleAngleInterval <= 0) return;
  const int n = engine::Mathf::RoundToInt(360.0f / m_CircleAngleInterval);
  if (n < 1) return;
  for (int i = 0; i <= n; ++i)
    m_CirclePoints.push_back(GetCirclePoint(GetTransform().Position(), static_cast<float>(i) * m_CircleAngleInterval,
                                            m_CameraRadius));
}

// Angles start at +z and turn towards +x: 90 degrees gives the center plus (radius, 0, 0). The
// height stays that of the center.
engine::Vector3 SLCamera::GetCirclePoint(engine::Vector3 center, float ang, float radius) {
  const float a = ang * engine::Mathf::Deg2Rad;
  return center + engine::Vector3(std::sin(a) * radius, 0, std::cos(a) * radius);
}

float SLCamera::GetHeightAt(float x, float z) const {
  if (!m_TerrainHeightViaPhysics) return 0;
  engine::RaycastHit hit;
  // Reaches from the top of the bounds to one unit below their bottom: 100 - (-100) + 1 = 201 by
  // default.
  const float length = m_MaxBounds.y - m_MinBounds.y + 1;
  if (engine::Physics::Raycast({x, m_MaxBounds.y, z}, engine::Vector3::Down(), hit, length, m_TerrainPhysicsLayerMask))
    return hit.point.y;
  return 0;
}

}  // namespace vta
