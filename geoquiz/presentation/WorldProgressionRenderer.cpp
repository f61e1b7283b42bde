/*
 * Turns the route's start and current waypoints into a travelled share and shows it in the texts,
 * the image and the bar, which all take the same fraction. Store events drive it: Refresh decides
 * which of them redraw the progress and which switch the open button, at once or after a delay.
 */
#include "geoquiz/presentation/WorldProgressionRenderer.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "geoquiz/PlanetActions.h"

namespace vta::Planet {

void WorldProgressionRenderer::UpdateProgress(int startWp, int currentWp, int totalStops, bool finished) {
  const int stops = totalStops + 1;
  int travelled = stops;
  if (!finished) {
    travelled = currentWp - startWp;
    // Waypoints wrap around at the end of the route, so a current index below the start has passed
    // the wrap. With start 3, current 1 and 5 segments, -2 + 5 gives 3 travelled out of 6 stops,
    // which is 50%.
    if (currentWp < startWp) travelled += totalStops;
  }
  const float fraction = static_cast<float>(travelled) / static_cast<float>(stops);
  // Part percentages round up, and the small subtraction keeps a float error such as 50.00001 from
  // showing as 51.
  const std::string text = std::to_string(static_cast<int>(std::ceil(fraction * 100.0f - 1e-4f))) + "%";
  if (m_ProgressTextShadow) m_ProgressTextShadow->text = text;
  if (m_ProgressText) m_ProgressText->text = text;
  // The image is filled by the share still to go, so it empties as the bar grows.
  if (m_ProgressImage) m_ProgressImage->SetFillAmount(1.0f - fraction);
  if (m_ProgressRouteTransform && m_ParentRectTransform) {
    const float full = m_ParentRectTransform->Size().x;
    m_ProgressRouteTransform->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                                        engine::Mathf::Clamp(fraction * full, 0.0f, full));
  }
}

void WorldProgressionRenderer::Show(bool status, float time) { StartCoroutine(ShowDelay(status, time)); }

engine::Routine WorldProgressionRenderer::ShowDelay(bool status, float time) {
  if (time > 0) co_yield engine::WaitForSeconds{time};
  if (m_OpenButton) m_OpenButton->SetInteractable(status);
}

void WorldProgressionRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!refreshEvent) return;
  PlanetStore* store = PlanetStore::Instance();
  const PlanetDatabase& db = *store->Database();
  const int count = static_cast<int>(store->PlanetSaveData.PlanetRoute.size());
  if (Flux::Is<PlanetInitialize>(refreshEvent)) {
    if (store->CurrentUiState() == PlanetUIState::Intro)
      UpdateProgress(db.StartWp(), db.CurrentWp(), count, db.Finished() && !db.HasQuestionsAnswered());
  } else if (Flux::Is<PlanetShowButtonsEvt>(refreshEvent)) {
    if (store->CurrentUiState() == PlanetUIState::Planet)
      Show(true, store->CurrentGameState() == PlanetGameState::NewGame ? 1.0f : 0.25f);
  } else if (Flux::Is<PlanetStopReachedEvt>(refreshEvent)) {
    // Reaching the start waypoint again means the round trip is complete. The indices alone would
    // give 0%, so finished is passed to force 100%.
    if (db.CurrentWp() != db.StartWp()) {
      Show(true, 0);
      UpdateProgress(db.StartWp(), db.CurrentWp(), count, false);
    } else {
      UpdateProgress(db.StartWp(), db.CurrentWp(), count, true);
    }
  } else if (Flux::Is<PlanetChangeStateEvt>(refreshEvent)) {
    if (store->CurrentUiState() == PlanetUIState::Question && store->CurrentGameState() == PlanetGameState::Question)
      Show(false, 0);
  } else if (Flux::Is<PlanetRestartGameEvt>(refreshEvent)) {
    Show(true, 1);
    UpdateProgress(db.StartWp(), db.CurrentWp(), count, false);
  }
}

}  // namespace vta::Planet
