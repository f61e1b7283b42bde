/*
 * Turns the tour's progress into two shader values, a start and a length, both given as fractions
 * of the route's whole length. Refresh drives this: the initialize event stores and measures the
 * route, and later events rebuild the set of completed segments from the start index up to the
 * current one. While the vehicle moves, UpdateSegment draws its partial distance on top of the
 * stored length without changing it. Until Initialize has run, UpdateRouteRenderer does nothing.
 * The texture scrolling runs apart from this, once per Update.
 */
#include "geoquiz/globe/RouteRenderer.h"

#include "engine/core/Time.h"
#include "engine/media/drawing/Mesh.h"
#include "geoquiz/PlanetActions.h"
#include "geoquiz/globe/PlanetStopRenderer.h"

namespace vta::Planet {

namespace {

float Distance(const PlanetRouteSegmentData& segment) { return RouteRenderer::GetSegmentDistance(segment.Waypoints); }

// Direction 1 scrolls up and any other value scrolls down. The offset restarts at 0 after a whole
// unit so it can't grow without bound: 0.99 plus a step of 0.02 gives 1.01, which becomes 0.
void Scroll(engine::Vector2& offset, int direction, float speed) {
  const float step = speed * engine::Time::DeltaTime();
  if (direction == 1) {
    offset.y += step;
    if (offset.y >= 1.0f) offset.y = 0;
  } else {
    offset.y -= step;
    if (offset.y <= -1.0f) offset.y = 0;
  }
}

}  // namespace

// Reads the material's own offsets first, so that scrolling continues from them instead of jumping
// to zero on the first Update.
void RouteRenderer::Start() {
  if (m_RouteRenderer) {
    if (auto material = m_RouteRenderer->GetMaterial()) {
      m_CompletedOffset = material->GetTextureOffset("_CompletedTex");
      m_NotCompletedOffset = material->GetTextureOffset("_MainTex");
    }
  }
  FluxStoreRenderer<PlanetStore>::Start();
}

float RouteRenderer::GetSegmentDistance(const std::vector<RouteWaypoint>& wps) {
  float total = 0;
  // Starting at 1 pairs each waypoint with the one before it, so an empty or single-point list
  // measures 0.
  for (size_t i = 1; i < wps.size(); ++i) total += engine::Vector3::Distance(wps[i - 1].Position, wps[i].Position);
  return total;
}

float RouteRenderer::CalculateRouteTotalDistance() const {
  float total = 0;
  for (const PlanetRouteSegmentData& segment : m_Route) total += Distance(segment);
  return total;
}

void RouteRenderer::Initialize(const std::vector<PlanetRouteSegmentData>& route, int startIndex) {
  // Emptied first so that a second Initialize does not list the markers twice. The list holds
  // plain pointers and does not own the markers.
  m_RouteStops.clear();
  if (m_RouteStopsContainer) {
    for (PlanetStopRenderer* stop : m_RouteStopsContainer->Object().GetComponentsInChildren<PlanetStopRenderer>())
      m_RouteStops.push_back(stop);
  }
  m_Route = route;
  m_StartIndex = startIndex;
  // Must follow the assignment of m_Route, which the sum reads.
  m_RouteLength = CalculateRouteTotalDistance();
  m_Initialized = true;
}

// The segment curWp itself is still ahead and does not count. With segment lengths 1, 2, 3, 4,
// start index 1 and curWp 3, the start is 1/10 = 0.1, the set is {1, 2} and the length is 5/10 =
// 0.5.
void RouteRenderer::UpdateRouteRenderer(int curWp) {
  if (!m_Initialized) return;
  const int count = static_cast<int>(m_Route.size());
  float before = 0;
  for (int i = 0; i < m_StartIndex && i < count; ++i) before += Distance(m_Route[static_cast<size_t>(i)]);
  const float start = m_RouteLength > 0 ? before / m_RouteLength : 0;
  m_Completed.clear();
  // The tour has passed the end of the route and gone on from segment 0. With the same lengths,
  // start index 3 and curWp 1 give the set {3, 0}, start 0.6 and length 0.5, so start plus length
  // can exceed 1.
  if (m_StartIndex > curWp) {
    for (int i = m_StartIndex; i < count; ++i) m_Completed.insert(i);
    for (int i = 0; i < curWp; ++i) m_Completed.insert(i);
  } else {
    for (int i = m_StartIndex; i < curWp; ++i) m_Completed.insert(i);
  }
  float length = 0;
  for (int i : m_Completed)
    if (i >= 0 && i < count) length += Distance(m_Route[static_cast<size_t>(i)]);
  if (m_RouteLength > 0) length /= m_RouteLength;
  // Kept as the base that UpdateSegment extends until the next full update.
  m_StartPoint = start;
  m_EndPoint = length;
  UpdateMaterial(start, length);
  // Also clears the mark of stops outside the set, which matters when a new tour begins.
  for (PlanetStopRenderer* stop : m_RouteStops) stop->SetCompleted(m_Completed.count(stop->SegmentId) != 0);
}

// Expects the whole distance covered in the segment so far, not the step since the last call,
// because it adds to the stored m_EndPoint each time. With m_EndPoint 0.5, a route length of 10
// and 1 completed, the line is drawn to 0.6. The distance must be in the same units as
// m_RouteLength.
void RouteRenderer::UpdateSegment(float completed, int curWp) {
  if (completed <= 0) return;
  UpdateMaterial(m_StartPoint, m_EndPoint + (m_RouteLength > 0 ? completed / m_RouteLength : 0));
  for (PlanetStopRenderer* stop : m_RouteStops)
    if (stop->SegmentId == curWp) {
      stop->SetCompleted(true);
      break;
    }
}

void RouteRenderer::UpdateMaterial(float start, float length) {
  if (!m_RouteRenderer) return;
  // One block for the renderer's life, reused for every change.
  m_PropBlock.SetFloat("_RouteStart", start);
  m_PropBlock.SetFloat("_RouteLength", length);
  m_RouteRenderer->SetPropertyBlock(m_PropBlock);
}

void RouteRenderer::AnimateRouteTexture() {
  Scroll(m_CompletedOffset, m_CompletedAnimDirection, m_CompletedAnimSpeed);
  Scroll(m_NotCompletedOffset, m_NotCompletedAnimDirection, m_NotCompletedAnimSpeed);
  if (!m_RouteRenderer) return;
  if (auto material = m_RouteRenderer->GetMaterial()) {
    material->SetTextureOffset("_CompletedTex", m_CompletedOffset);
    material->SetTextureOffset("_MainTex", m_NotCompletedOffset);
  }
}

void RouteRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!refreshEvent) return;
  PlanetStore* store = PlanetStore::Instance();
  PlanetDatabase& db = *store->Database();
  if (Flux::Is<PlanetInitialize>(refreshEvent)) {
    // Outside the intro the event is ignored, and the route and start index already held stay in
    // place.
    if (store->CurrentUiState() != PlanetUIState::Intro) return;
    Initialize(store->PlanetSaveData.PlanetRoute, db.StartWp());
    UpdateRouteRenderer(db.CurrentWp());
  } else if (Flux::Is<PlanetChangeStateEvt>(refreshEvent)) {
    // A new tour has just chosen its start stop (the camera handles the event first): the completed
    // stretch is measured from there.
    if (store->CurrentUiState() == PlanetUIState::Planet && store->CurrentGameState() == PlanetGameState::NewGame &&
        m_Initialized) {
      m_StartIndex = db.StartWp();
      UpdateRouteRenderer(db.CurrentWp());
    }
  } else if (Flux::Is<PlanetStopReachedEvt>(refreshEvent)) {
    UpdateRouteRenderer(db.CurrentWp());
  } else if (Flux::Is<PlanetRestartGameEvt>(refreshEvent)) {
    // The state change is dispatched last, so whatever reacts to it reads the database after its
    // reset.
    db.SetFinished(true);
    db.ResetSave();
    PlanetStore::TrackEvent("Restarted Game");
    PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetChangeStateAct>(PlanetUIState::Planet, PlanetGameState::NewGame));
  }
}

}  // namespace vta::Planet
