/*
 * Converts geographic positions for the globe's users, fades the scene effects with coroutines,
 * and moves the tour on when a stop is reached. The conversion relies on the mesh bounds read in
 * Start. Refresh picks the zoom from the store's states and owns the step to the next waypoint,
 * including the wrap at the route's end and the finish at the start stop.
 */
#include "geoquiz/globe/PlanetRenderer.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/media/drawing/Mesh.h"
#include "framework/Toolkit/effects/MasterEffectsController.h"
#include "geoquiz/PlanetActions.h"
#include "geoquiz/presentation/PlanetBackgroundMusicRenderer.h"

namespace vta::Planet {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
}

void PlanetRenderer::Start() {
  GetPlanetBounds();
  FluxStoreRenderer<PlanetStore>::Start();
}

void PlanetRenderer::GetPlanetBounds() {
  if (!m_PlanetTransform) return;
  if (auto* filter = m_PlanetTransform->GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh)
    m_PlanetBounds = filter->sharedMesh->GetBounds();
}

// Takes half the mesh's depth as the radius. Latitude 0, longitude 0 lies on local +z, longitude
// 90 on -x and latitude 90 on +y. Without a globe transform the local point is returned.
engine::Vector3 PlanetRenderer::ConvertGeoPositionToWorld(engine::Vector2 geoPosition, float altitude) const {
  const float lat = geoPosition.x * kDeg;
  const float lon = geoPosition.y * kDeg;
  const float r = m_PlanetBounds.extents.z + altitude;
  const engine::Vector3 local{-std::cos(lat) * std::sin(lon) * r, std::sin(lat) * r, std::cos(lat) * std::cos(lon) * r};
  return m_PlanetTransform ? m_PlanetTransform->TransformPoint(local) : local;
}

engine::Vector3 PlanetRenderer::CalculateNormal(engine::Vector3 worldPosition) const {
  const engine::Vector3 centre = m_PlanetTransform ? m_PlanetTransform->Position() : engine::Vector3::Zero();
  return (worldPosition - centre).Normalized();
}

void PlanetRenderer::ZoomIn(std::function<void()> callback) {
  if (m_CameraAnimator) m_CameraAnimator->SetBool("Planet_ON", true);
  StartCoroutine(ZoomInPlanet(std::move(callback)));
}

void PlanetRenderer::ZoomOut() { StartCoroutine(ZoomOutPlanet()); }

// Interpolation runs from about 1 down to 0, ending slightly below it when the last frame
// overshoots. The callback follows 0.2 seconds later, roughly 2.2 seconds after the start.
engine::Routine PlanetRenderer::ZoomInPlanet(std::function<void()> callback) {
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetMascotAct>(PlanetMascotState::Spaceship));
  float timer = 2.0f;
  while (timer > 0) {
    timer -= engine::Time::DeltaTime();
    if (m_MasterEffects) m_MasterEffects->Interpolation = timer * 0.5f;
    co_yield nullptr;
  }
  co_yield engine::WaitForSeconds{0.2f};
  if (callback) callback();
  if (m_MusicRenderer) m_MusicRenderer->SetAudioLowpassFilter(9000);
}

// The reverse fade: Interpolation climbs from near 0 to just past 1 over two seconds.
engine::Routine PlanetRenderer::ZoomOutPlanet() {
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetMascotAct>(PlanetMascotState::Spaceship));
  float timer = 0.001f;
  while (timer <= 2.0f) {
    timer += engine::Time::DeltaTime();
    if (m_MasterEffects) m_MasterEffects->Interpolation = timer * 0.5f;
    co_yield nullptr;
  }
  if (m_MusicRenderer) m_MusicRenderer->SetAudioLowpassFilter(2000);
}

void PlanetRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!refreshEvent) return;
  PlanetStore* store = PlanetStore::Instance();
  if (Flux::Is<PlanetChangeStateEvt>(refreshEvent)) {
    if (store->CurrentUiState() == PlanetUIState::Question)
      StartCoroutine(ZoomOutPlanet());
    else if (store->CurrentGameState() == PlanetGameState::None && store->CurrentUiState() != PlanetUIState::Restart)
      ZoomIn(nullptr);
  } else if (Flux::Is<PlanetStopReachedEvt>(refreshEvent)) {
    const auto& route = store->PlanetSaveData.PlanetRoute;
    if (route.empty()) return;
    PlanetDatabase& db = *store->Database();
    const PlanetRouteSegmentData* left = store->CurrentSegment();
    // Taken before the waypoint moves, for the comparison below; with no segment, ALL stands in.
    const Continents previous = left ? left->Continent : Continents::ALL;
    db.SetCurrentWp(db.CurrentWp() + 1);
    // Ids are taken to be consecutive in route order. With Ids 1 to 8 and start 3, the stop after
    // 8 is 1, and the tour ends on reaching 3 again.
    if (db.CurrentWp() > route.back().Id) db.SetCurrentWp(route.front().Id);
    if (db.CurrentWp() == db.StartWp()) {
      store->StartCoroutine(store->ShowFinish());
      StartCoroutine(ZoomOutPlanet());
      return;
    }
    const PlanetRouteSegmentData* reached = store->CurrentSegment();
    if (reached && reached->Continent != previous)
      PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetChangedContinentAct>(reached->Continent, true));
  } else if (Flux::Is<PlanetRestartGameEvt>(refreshEvent)) {
    ZoomIn(nullptr);
  }
}

}  // namespace vta::Planet
