/*
 * Turns store events into camera flights and each frame's touches into a rig position. The rig's
 * place is held as latitude and longitude in m_GeoPosition, which the planet renderer converts to
 * world space; LateUpdate then aims the rig at the globe's centre. Refresh starts the flights as
 * coroutines that write the transform directly, while dragging rewrites the same transform each
 * frame. A new tour and a question therefore switch navigation off before flying, and ArriveAtStop
 * switches it on at the stop.
 */
#include "geoquiz/globe/CameraController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/controls/ScrollRect.h"
#include "geoquiz/PlanetActions.h"
#include "geoquiz/globe/PlanetRenderer.h"

namespace vta::Planet {

namespace {

// Points closer than this count as the same (the engine's tolerance for positions).
bool SamePoint(engine::Vector3 a, engine::Vector3 b) { return (a - b).Magnitude() < 0.00001f; }

// Distance of two geographic positions in degrees; longitudes read back from a rotation lie in [0, 360), so
// 360 and 0 are the same meridian.
float GeoDistance(engine::Vector2 a, engine::Vector2 b) {
  const float dLat = a.x - b.x;
  // DeltaAngle takes the short way round: longitudes 350 and 10 are 20 degrees apart, not 340.
  const float dLon = engine::Mathf::DeltaAngle(b.y, a.y);
  return std::sqrt(dLat * dLat + dLon * dLon);
}

}  // namespace

// Gives 1 at 200 dpi and sqrt(200 / 800) = 0.5 at 800 dpi; a reported dpi of zero gives 1 instead
// of a division by zero.
float CameraController::ScalingFactor() {
  const float dpi = engine::Screen::Dpi();
  return dpi > 0 ? std::sqrt(REFERENCE_DPI / dpi) : 1.0f;
}

void CameraController::SetStandby(bool on) {
  if (m_MascotAnimator) m_MascotAnimator->SetBool(ANIM_STATE, on);
}

// Places the rig at once, without a flight. The altitude is not remembered, so a later drag
// converts the same position at altitude 0.
void CameraController::Initialize(engine::Vector2 geoPosition, float altitude) {
  if (m_PlanetRenderer) GetTransform().SetPosition(m_PlanetRenderer->ConvertGeoPositionToWorld(geoPosition, altitude));
  m_GeoPosition = geoPosition;
}

// Returns a segment Id, not an index. Only a strictly smaller distance replaces the best, so a tie
// keeps the earlier segment; an empty route gives 0.
int CameraController::FindClosestGeoLocationInRoute() const {
  const auto& route = PlanetStore::Instance()->PlanetSaveData.PlanetRoute;
  if (route.empty()) return 0;
  int best = route.front().Id;
  float bestDistance = engine::Vector2::Distance(m_StartGeoLocation, route.front().PointA);
  for (const PlanetRouteSegmentData& segment : route) {
    const float d = engine::Vector2::Distance(m_StartGeoLocation, segment.PointA);
    if (d < bestDistance) {
      bestDistance = d;
      best = segment.Id;
    }
  }
  return best;
}

// Dragging continues from m_GeoPosition, so the caller must pass the place where the rig should
// be; a stale value would make it jump on the next LateUpdate.
void CameraController::EnableNavigation(engine::Vector2 startPosition) {
  m_GeoPosition = startPosition;
  m_AllowNavigation = true;
  if (m_NavigationRect) m_NavigationRect->Object().SetActive(true);
}

void CameraController::DisableNavigation() {
  m_AllowNavigation = false;
  if (m_NavigationRect) m_NavigationRect->Object().SetActive(false);
}

// Zoom lives only in the correction's local offset, so clearing it leaves the rig's own position
// alone.
void CameraController::ResetZoom() {
  m_CurrentZoom = 0;
  if (m_CameraCorrection) m_CameraCorrection->SetLocalPosition(engine::Vector3::Zero());
}

void CameraController::MoveToTargetPosition(engine::Vector2 geoPosition, std::function<void()> callback) {
  StartCoroutine(MoveToPosition(geoPosition, std::move(callback)));
}

void CameraController::ShowGlobleCutscene(float time, std::function<void()> callback) {
  StartCoroutine(MoveArroundTheGlobe(time, std::move(callback)));
}

// Flies in a straight world-space line to altitude 0: at the default 2 units per second, 3 units
// take 1.5 seconds. The destination is computed once, so a globe that moves meanwhile is not
// tracked. m_PlanetRenderer must be set.
engine::Routine CameraController::MoveToPosition(engine::Vector2 target, std::function<void()> callback) {
  const engine::Vector3 destination = m_PlanetRenderer->ConvertGeoPositionToWorld(target, 0);
  while (!SamePoint(GetTransform().Position(), destination)) {
    GetTransform().SetPosition(
        engine::Vector3::MoveTowards(GetTransform().Position(), destination, MovementSmooth * engine::Time::DeltaTime()));
    co_yield nullptr;
  }
  // Written only on arrival; during the flight GeoPosition() still reports the old place.
  m_GeoPosition = target;
  if (callback) callback();
}

// Waits, flies straight to the first route point at altitude 0.6, then turns from point to point.
// RotateTowards takes the shortest arc, which is why the default circle is cut into 120 degree
// legs: a single leg from 0 to 360 would be no movement at all.
engine::Routine CameraController::MoveArroundTheGlobe(float timeToWait, std::function<void()> callback) {
  // Keeps LateUpdate from putting the rig on m_Target during the circuit, even with FollowTarget
  // set.
  m_CutsceneMode = true;
  m_CutsceneIndex = 0;
  co_yield engine::WaitForSeconds{timeToWait};
  const engine::Vector3 destination = m_PlanetRenderer->ConvertGeoPositionToWorld(m_Route[0], 0.6f);
  while (!SamePoint(GetTransform().Position(), destination)) {
    GetTransform().SetPosition(engine::Vector3::MoveTowards(GetTransform().Position(), destination,
                                                            m_InitialAnimSpeed * engine::Time::DeltaTime()));
    co_yield nullptr;
  }
  m_GeoPosition = m_Route[0];
  GetTransform().SetPosition(m_PlanetRenderer->ConvertGeoPositionToWorld(m_GeoPosition, 0.6f));
  // The rig already stands on point 0, so the first pass skips the inner loop and costs one frame.
  while (m_CutsceneIndex < static_cast<int>(m_Route.size())) {
    const engine::Vector2 target = m_Route[static_cast<size_t>(m_CutsceneIndex)];
    const engine::Quaternion goal = engine::Quaternion::Euler(target.x, target.y, 0);
    float distance = GeoDistance(m_GeoPosition, target);
    // The curve must stay above zero along the circuit; at speed 0 the distance would never shrink
    // and the loop would not end.
    while (distance > 0.05f) {
      engine::Quaternion current = engine::Quaternion::Euler(m_GeoPosition.x, m_GeoPosition.y, 0);
      // Euler angles read back lie in [0, 360), so longitude 90 samples the curve at 0.25.
      const float speed = m_GlobeSpeedCurve.Evaluate(current.EulerAngles().y / 360.0f);
      current = engine::Quaternion::RotateTowards(current, goal, speed * engine::Time::DeltaTime());
      const engine::Vector3 e = current.EulerAngles();
      // Roll is dropped, as a geographic position has none; the next step starts again from pitch
      // and yaw.
      m_GeoPosition = {e.x, e.y};
      GetTransform().SetPosition(m_PlanetRenderer->ConvertGeoPositionToWorld(m_GeoPosition, 0.6f));
      distance = GeoDistance(m_GeoPosition, target);
      co_yield nullptr;
    }
    ++m_CutsceneIndex;
    co_yield nullptr;
  }
  // The callback still sees m_CutsceneMode set; the flag falls only after it returns.
  if (callback) callback();
  m_CutsceneMode = false;
}

// Runs on every navigation frame without exactly two touches, so the globe coasts on the rect's
// remaining velocity. A velocity of (100, 40) at factor 0.05 moves (30, -178) to latitude 28 and
// longitude -183, which wraps to 177.
void CameraController::DragNavigation() {
  if (!m_NavigationRect) return;
  // Drops velocity gathered during the pinch before it is read below, so ending a pinch does not
  // fling the globe.
  if (m_CurrentNavState == CameraState::Zoom) m_NavigationRect->StopMovement();
  m_CurrentNavState = CameraState::Scroll;
  const engine::Vector2 v = m_NavigationRect->Velocity() * m_SpeedFactor;
  float lat = m_GeoPosition.x - v.y;
  float lon = m_GeoPosition.y - v.x;
  lat = engine::Mathf::Clamp(lat, -70.0f, 70.0f);
  if (lon < -180.0f) lon += 360.0f;
  if (lon > 180.0f) lon -= 360.0f;
  m_GeoPosition = {lat, lon};
  GetTransform().SetPosition(m_PlanetRenderer->ConvertGeoPositionToWorld(m_GeoPosition, 0));
}

// Subtracting each touch's delta recovers last frame's finger distance, so no state is kept
// between frames. Fingers closing from 300 to 200 pixels at 200 dpi give d = 1; with a 0.02 second
// frame and speed 20 the zoom rises by 0.4. Spreading them lowers it.
void CameraController::PinchZoom() {
  m_CurrentNavState = CameraState::Zoom;
  if (m_NavigationRect) m_NavigationRect->StopMovement();
  const engine::Touch t0 = engine::Input::GetTouch(0);
  const engine::Touch t1 = engine::Input::GetTouch(1);
  const float previous =
      engine::Vector2::Distance(t0.position - t0.deltaPosition, t1.position - t1.deltaPosition);
  const float current = engine::Vector2::Distance(t0.position, t1.position);
  const float d = engine::Mathf::Clamp((previous - current) / (ScalingFactor() * 100.0f), -1.0f, 1.0f);
  m_CurrentZoom = engine::Mathf::Clamp01(m_CurrentZoom + d * engine::Time::DeltaTime() * ZoomSpeed);
  if (m_CameraCorrection) m_CameraCorrection->SetLocalPosition(s_ZoomTarget * m_CurrentZoom);
}

void CameraController::LateUpdate() {
  if (!m_PlanetRenderer) return;
  if (m_AllowNavigation) {
    if (engine::Input::TouchCount() == 2)
      PinchZoom();
    else
      DragNavigation();
  } else if (!m_CutsceneMode && FollowTarget && m_Target) {
    GetTransform().SetPosition(m_Target->Position());
  }
  const engine::Vector3 position = GetTransform().Position();
  const engine::Vector3 centre = m_PlanetRenderer->m_PlanetTransform ? m_PlanetRenderer->m_PlanetTransform->Position()
                                                                     : engine::Vector3::Zero();
  const engine::Vector3 up = m_NorthPole ? m_NorthPole->Position() - position : engine::Vector3::Up();
  // Flights set only the position, so the rotation is renewed here each frame; a rig exactly at
  // the centre has no direction to look in and keeps its rotation.
  if ((centre - position).SqrMagnitude() > 0) GetTransform().SetRotation(engine::Quaternion::LookRotation(centre - position, up));
}

void CameraController::ArriveAtStop(const PlanetRouteSegmentData& segment) {
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetShowButtonsAct>());
  EnableNavigation(segment.PointA);
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetChangedContinentAct>(segment.Continent, false));
}

void CameraController::Refresh(Flux::EventPtr refreshEvent) {
  if (!refreshEvent || !m_PlanetRenderer) return;
  PlanetStore* store = PlanetStore::Instance();
  // Read before the branches change the current waypoint, and possibly null; code that runs after
  // such a change must ask the store again.
  const PlanetRouteSegmentData* segment = store->CurrentSegment();
  if (Flux::Is<PlanetInitialize>(refreshEvent)) {
    if (store->CurrentUiState() == PlanetUIState::Intro && segment) Initialize(segment->PointA, 1.0f);
    return;
  }
  if (Flux::Is<PlanetChangeStateEvt>(refreshEvent)) {
    const PlanetUIState ui = store->CurrentUiState();
    const PlanetGameState game = store->CurrentGameState();
    if (ui == PlanetUIState::Planet && game == PlanetGameState::NewGame) {
      const auto [lat, lon] = store->GetCountryGeoLocation();
      m_StartGeoLocation = {lat, lon};
      const int start = FindClosestGeoLocationInRoute();
      // Set before the circuit starts, because its callback looks up the current segment to find
      // where to land.
      store->Database()->SetStartWp(start);
      store->Database()->SetCurrentWp(start);
      // A restarted tour flies its circuit like the first one: no dragging until the rig has landed.
      DisableNavigation();
      StartCoroutine(MoveArroundTheGlobe(0.25f, [this] {
        PlanetStore* s = PlanetStore::Instance();
        const PlanetRouteSegmentData* stop = s->CurrentSegment();
        if (!stop) return;
        // Copied because the flight lasts many frames and its callback should not depend on a
        // pointer into the route.
        const PlanetRouteSegmentData chosen = *stop;
        StartCoroutine(MoveToPosition(chosen.PointA, [this, chosen] { ArriveAtStop(chosen); }));
        m_PlanetRenderer->ZoomIn(nullptr);
        SetStandby(false);
      }));
    } else if (ui == PlanetUIState::Planet && game == PlanetGameState::Resume && segment) {
      const PlanetRouteSegmentData stop = *segment;
      StartCoroutine(MoveToPosition(stop.PointA, [this, stop] {
        // Here the stop is announced only after both the flight and the zoom; in a new game the
        // two run side by side and the flight's end alone announces it.
        m_PlanetRenderer->ZoomIn([this, stop] { ArriveAtStop(stop); });
        SetStandby(false);
      }));
    } else if (ui == PlanetUIState::Question && game == PlanetGameState::Question && segment) {
      DisableNavigation();
      StartCoroutine(MoveToPosition(segment->PointA, nullptr));
    }
    return;
  }
  if (Flux::Is<PlanetStopReachedEvt>(refreshEvent)) {
    if (store->Database()->CurrentWp() != store->Database()->StartWp() && segment) {
      m_GeoPosition = segment->PointA;
      store->HandleProgressSaving();
    }
    return;
  }
  if (Flux::Is<PlanetRestartGameEvt>(refreshEvent) && segment) {
    SetStandby(false);
    // No flight here: the next LateUpdate places the rig on the stop through DragNavigation.
    m_GeoPosition = segment->PointA;
    EnableNavigation(segment->PointA);
    PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetChangedContinentAct>(segment->Continent, true));
  }
}

}  // namespace vta::Planet
