#include "geoquiz/panels/QuestionButtonRenderer.h"

#include "engine/ui/controls/Button.h"
#include "geoquiz/PlanetActions.h"

namespace vta::Planet {

void QuestionButtonRenderer::Start() {
  // The button waits for its first enabling: no question can be asked before the camera has arrived.
  if (m_Button) {
    m_Button->SetInteractable(false);
    m_Button->onClick.AddListener([this] { OnButtonPressed(); });
  }
  FluxStoreRenderer<PlanetStore>::Start();
}

void QuestionButtonRenderer::EnableAfter(float seconds) {
  Invoke([this] {
    if (m_Button) m_Button->SetInteractable(true);
  }, seconds);
}

void QuestionButtonRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!refreshEvent) return;
  PlanetStore* store = PlanetStore::Instance();
  if (Flux::Is<PlanetShowButtonsEvt>(refreshEvent)) {
    if (store->CurrentUiState() == PlanetUIState::Planet)
      EnableAfter(store->CurrentGameState() == PlanetGameState::NewGame ? 1.0f : 0.25f);
  } else if (Flux::Is<PlanetStopReachedEvt>(refreshEvent)) {
    if (store->Database()->CurrentWp() != store->Database()->StartWp()) EnableAfter(0.0f);
  } else if (Flux::Is<PlanetRestartGameEvt>(refreshEvent)) {
    // A restarted tour flies its circuit first: a question then would stop the circuit and take the
    // camera off its way, so the button waits for the arrival at the start stop (PlanetShowButtonsEvt).
    if (m_Button) m_Button->SetInteractable(false);
  }
}

void QuestionButtonRenderer::OnButtonPressed() {
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetShowQuestion>());
  if (PlanetStore::InstanceExists()) PlanetStore::Instance()->PlayAudioEffect(m_ClickClip, 1.0f);
  Invoke([this] {
    if (m_Button) m_Button->SetInteractable(false);
  }, 0.0f);
}

}  // namespace vta::Planet
