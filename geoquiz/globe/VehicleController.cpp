/*
 * Carries a vehicle along the waypoints of one segment. Refresh places it on the first waypoint
 * and, when no game state is set, starts a coroutine that waits, builds the speed curve, picks the
 * vehicle and then calls MoveTowardsWaypoint once per frame. That method works on the shared
 * m_NextStop and m_CurrentWpIndex, the waypoint being approached, and raises m_ReachedStop at the
 * last one. The coroutine then stops sound and motion, clears its flags and dispatches the
 * arrival.
 */
#include "geoquiz/globe/VehicleController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "geoquiz/PlanetActions.h"
#include "geoquiz/globe/CameraController.h"
#include "geoquiz/globe/PlanetRenderer.h"
#include "geoquiz/globe/RouteRenderer.h"

namespace vta::Planet {

namespace {
// Compares with a small tolerance, since float positions can't be relied on to match exactly.
bool SamePoint(engine::Vector3 a, engine::Vector3 b) { return (a - b).Magnitude() < 0.00001f; }
}  // namespace

// Needs m_NextStop and m_PlanetRenderer set and an index within the waypoints; callers check this
// beforehand.
engine::Vector3 VehicleController::WaypointPoint(int index) const {
  return m_PlanetRenderer->ConvertGeoPositionToWorld(m_NextStop->Waypoints[static_cast<size_t>(index)].Coordinate, 0);
}

// With gaps of 2, 3 and 4 between four waypoints, index 0 gives 9, index 1 gives 7 and the last
// index gives 0.
float VehicleController::GetSegmentDistance(const std::vector<RouteWaypoint>& wps, int index) const {
  float total = 0;
  for (int i = index; i + 1 < static_cast<int>(wps.size()); ++i)
    total += engine::Vector3::Distance(m_PlanetRenderer->ConvertGeoPositionToWorld(wps[static_cast<size_t>(i)].Coordinate, 0),
                                       m_PlanetRenderer->ConvertGeoPositionToWorld(wps[static_cast<size_t>(i + 1)].Coordinate, 0));
  return total;
}

const std::shared_ptr<engine::AudioClip>& VehicleController::VehicleSound() const {
  switch (m_CurrentVehicle) {
    case VehicleType::Boat: return m_BoatAudioClip;
    case VehicleType::Airplane: return m_AirPlaneAudioClip;
    default: return m_CarAudioClip;
  }
}

// The factor by which MoveTowardsWaypoint scales the speed curve's value.
float VehicleController::GetCurrentVehicleTopSpeed() const {
  switch (m_CurrentVehicle) {
    case VehicleType::Boat: return BoatTopSpeed;
    case VehicleType::Airplane: return AirPlaneTopSpeed;
    default: return CarTopSpeed;
  }
}

// Two waypoints are needed because the heading runs from the first to the second. The surface
// normal serves as the up direction, which keeps the vehicle upright on the globe.
void VehicleController::PlaceOnStart() {
  if (!m_NextStop || m_NextStop->Waypoints.size() < 2 || !m_PlanetRenderer) return;
  const engine::Vector3 p0 = WaypointPoint(0);
  const engine::Vector3 p1 = WaypointPoint(1);
  GetTransform().SetPosition(p0);
  GetTransform().SetRotation(engine::Quaternion::LookRotation((p1 - p0).Normalized(), m_PlanetRenderer->CalculateNormal(p0)));
}

void VehicleController::Initialize(const PlanetRouteSegmentData& segment) {
  m_NextStop = segment;
  // The vehicle already stands on waypoint 0, so the first one to approach is 1.
  m_CurrentWpIndex = 1;
  PlaceOnStart();
  ChooseVehicle();
  if (m_AudioSource && m_ShowVehicle) m_AudioSource->PlayOneShot(m_ShowVehicle);
}

void VehicleController::ChooseVehicle() {
  if (!m_NextStop || m_NextStop->Waypoints.size() < 2 || !m_PlanetRenderer) return;
  // Measures the straight line between the segment's ends, not the path. With a minimum of 2, a
  // winding path of length 3 whose ends lie 1.5 apart still goes by car or boat. The distance test
  // comes first, so a far segment that begins on water is flown.
  const float chord = engine::Vector3::Distance(WaypointPoint(static_cast<int>(m_NextStop->Waypoints.size()) - 1), WaypointPoint(0));
  if (chord >= m_NextStop->MinDistanceAirplane)
    m_CurrentVehicle = VehicleType::Airplane;
  else if (m_NextStop->Waypoints.front().Terrain == TerrainType::Water)
    m_CurrentVehicle = VehicleType::Boat;
  else
    m_CurrentVehicle = VehicleType::Car;
  if (m_Animator) {
    m_Animator->SetTrigger(m_CurrentVehicle == VehicleType::Airplane ? ANIM_AIRPLANE_PARAM
                           : m_CurrentVehicle == VehicleType::Boat   ? ANIM_BOAT_PARAM
                                                                     : ANIM_CAR_PARAM);
  }
}

// A plane keeps flying over any terrain. Car and boat change as soon as the waypoint now
// approached has the other terrain; when nothing changes, the early return keeps the running sound
// from starting over.
void VehicleController::UpdateVehicle(int curWp) {
  if (m_CurrentVehicle == VehicleType::Airplane || !m_NextStop) return;
  const TerrainType terrain = m_NextStop->Waypoints[static_cast<size_t>(curWp)].Terrain;
  if (m_CurrentVehicle == VehicleType::Car && terrain == TerrainType::Water) {
    m_CurrentVehicle = VehicleType::Boat;
    if (m_Animator) m_Animator->SetTrigger(ANIM_BOAT_PARAM);
  } else if (m_CurrentVehicle == VehicleType::Boat && terrain == TerrainType::Land) {
    m_CurrentVehicle = VehicleType::Car;
    if (m_Animator) m_Animator->SetTrigger(ANIM_CAR_PARAM);
  } else {
    return;
  }
  if (m_AudioSource) {
    m_AudioSource->clip = VehicleSound();
    m_AudioSource->Play();
  }
}

// The curve runs over distance, not time. A car on a segment of length 2 peaks at 2 * 0.4 = 0.8, a
// boat at 1.0 and a plane at 0.66. The last leg is evaluated at the full length, so the end value
// must stay above 0 or the vehicle would never arrive.
void VehicleController::CreateSpeedCurve() {
  if (!m_NextStop) return;
  const float length = GetSegmentDistance(m_NextStop->Waypoints, 0);
  const float top = m_CurrentVehicle == VehicleType::Airplane ? AirplaneTopSpeedAt
                    : m_CurrentVehicle == VehicleType::Boat   ? BoatTopSpeedAt
                                                              : CarTopSpeedAtTime;
  SpeedCurve = engine::AnimationCurve({engine::Keyframe(0, 0.1f, 2.7f, 2.7f), engine::Keyframe(length * top, 1.0f, 0, 0),
                                       engine::Keyframe(length, 0.1f, -2.7f, -2.7f)});
}

// One call does one frame's work: it moves towards the waypoint or, once there, only advances the
// index or reports the arrival.
void VehicleController::MoveTowardsWaypoint() {
  const engine::Vector3 target = WaypointPoint(m_CurrentWpIndex);
  const engine::Vector3 up = m_PlanetRenderer->CalculateNormal(target);
  engine::Transform& t = GetTransform();
  if (!SamePoint(t.Position(), target)) {
    const engine::Vector3 toward = target - t.Position();
    const engine::Quaternion look = engine::Quaternion::LookRotation(toward.Normalized(), up);
    // The turn depends on frame time: at 60 frames per second it covers 0.75 of the remaining
    // angle, and from 1/45 s per frame upwards the clamp makes it complete at once.
    t.SetRotation(engine::Quaternion::Slerp(t.Rotation(), look, engine::Mathf::Clamp01(engine::Time::DeltaTime() * 45.0f)));
    // Total length minus what lies beyond the approached waypoint, so the value rises in steps
    // from one waypoint to the next. With gaps 2, 3 and 4 it is 9 - 7 = 2 on the first leg, 5 on
    // the second and 9 on the last.
    const float travelled = m_TravelDistance - GetSegmentDistance(m_NextStop->Waypoints, m_CurrentWpIndex);
    if (m_RouteRenderer) m_RouteRenderer->UpdateSegment(travelled, m_NextStop->Id);
    const float speed = SpeedCurve.Evaluate(travelled);
    if (m_Animator) m_Animator->SetFloat(ANIM_SPEED_PARAM, speed);
    t.SetPosition(engine::Vector3::MoveTowards(t.Position(), target,
                                               speed * GetCurrentVehicleTopSpeed() * engine::Time::DeltaTime()));
  } else if (m_CurrentWpIndex + 1 < static_cast<int>(m_NextStop->Waypoints.size())) {
    ++m_CurrentWpIndex;
    UpdateVehicle(m_CurrentWpIndex);
  } else {
    m_CurrentWpIndex = 0;
    // Ends the coroutine's loop, which tests this flag after each frame.
    m_ReachedStop = true;
  }
}

void VehicleController::MoveToNextStop(const PlanetRouteSegmentData& segment, float waitTime) {
  m_NextStop = segment;
  StartCoroutine(WaitAndMoveToNextStop(waitTime));
}

engine::Routine VehicleController::WaitAndMoveToNextStop(float waitTime) {
  // Set before the first wait, so Travelling() is already true while the vehicle stands still.
  // Both ways out of the coroutine clear it.
  m_travelling = true;
  co_yield engine::WaitForSeconds{waitTime};
  if (!m_NextStop || m_NextStop->Waypoints.size() < 2 || !m_PlanetRenderer) {
    m_travelling = false;
    co_return;
  }
  CreateSpeedCurve();
  m_CurrentWpIndex = 1;
  PlaceOnStart();
  // Switched on after the vehicle is back at the start, so the camera does not follow it from its
  // old place.
  if (m_CameraController) m_CameraController->FollowTarget = true;
  co_yield engine::WaitForSeconds{2.2f};
  if (m_AudioSource && m_ShowVehicle) m_AudioSource->PlayOneShot(m_ShowVehicle);
  ChooseVehicle();
  if (m_Animator) m_Animator->SetBool(ANIM_MOTION_PARAM, true);
  if (m_AudioSource) {
    m_AudioSource->clip = VehicleSound();
    m_AudioSource->PlayDelayed(0.1f);
  }
  // Must be set before the loop, because MoveTowardsWaypoint subtracts the remaining distance from
  // it.
  m_TravelDistance = GetSegmentDistance(m_NextStop->Waypoints, 0);
  while (!m_ReachedStop) {
    MoveTowardsWaypoint();
    co_yield nullptr;
  }
  if (m_CameraController) {
    m_CameraController->FollowTarget = false;
    m_CameraController->EnableNavigation(m_NextStop->Waypoints.back().Coordinate);
  }
  if (m_Animator) {
    m_Animator->SetBool(ANIM_MOTION_PARAM, false);
    m_Animator->SetFloat(ANIM_SPEED_PARAM, 0);
  }
  if (m_AudioSource) m_AudioSource->Stop();
  // Left true, this would make the next run skip its loop. Both flags are cleared before the
  // dispatch, so a handler that starts the next trip finds them ready.
  m_ReachedStop = false;
  m_travelling = false;
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetStopReached>());
}

void VehicleController::Refresh(Flux::EventPtr refreshEvent) {
  if (!refreshEvent) return;
  PlanetStore* store = PlanetStore::Instance();
  const PlanetRouteSegmentData* segment = store->CurrentSegment();
  if (!segment) return;
  if (Flux::Is<PlanetChangeStateEvt>(refreshEvent)) {
    if (store->CurrentUiState() != PlanetUIState::Planet) return;
    Initialize(*segment);
    // In other game states the vehicle is only placed at the start and waits there.
    if (store->CurrentGameState() == PlanetGameState::None) MoveToNextStop(*segment, 0.25f);
  } else if (Flux::Is<PlanetRestartGameEvt>(refreshEvent)) {
    Initialize(*segment);
  }
}

}  // namespace vta::Planet
