/*
 * Shows the closing screen when the UI state becomes Restart, and handles its two buttons. Each
 * button has a flag that lets one press through, so repeated clicks don't restart or close twice.
 * Restarting dispatches an action and hides the screen; exiting disposes the store and then asks
 * the host to close.
 */
#include "geoquiz/panels/FinishRestartRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "geoquiz/PlanetActions.h"
#include "geoquiz/PlanetTexts.h"

namespace vta::Planet {

void FinishRestartRenderer::Start() {
  FluxStoreRenderer<PlanetStore>::Start();
  m_WasRestartButtonPressed = m_WasBackButtonPressed = false;
  const std::string finished = Localized(FinishedKey);
  const std::string restart = Localized(RestartKey);
  if (m_FinishText) m_FinishText->text = finished;
  if (m_FinishTextShadow) m_FinishTextShadow->text = finished;
  if (m_RestartText) m_RestartText->text = restart;
  if (m_RestartTextShadow) m_RestartTextShadow->text = restart;
  if (m_RestartButton) m_RestartButton->onClick.AddListener([this] { OnRestartPressed(); });
  if (m_ExitButton) m_ExitButton->onClick.AddListener([this] { OnExitPressed(); });
}

void FinishRestartRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!Flux::Is<PlanetChangeStateEvt>(refreshEvent)) return;
  // The event covers changes to other states too, and those leave this screen alone.
  if (PlanetStore::Instance()->CurrentUiState() != PlanetUIState::Restart) return;
  // Makes the restart button usable again each time the screen appears. The exit flag is not
  // cleared here, so exit works once after Start.
  m_WasRestartButtonPressed = false;
  m_shown = true;
  if (m_Animator) m_Animator->SetBool("Finish", true);
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetMascotAct>(PlanetMascotState::Jump));
}

void FinishRestartRenderer::OnRestartPressed() {
  if (m_WasRestartButtonPressed) return;
  // Set before the dispatch, so a press that arrives while handlers run is already ignored.
  m_WasRestartButtonPressed = true;
  m_shown = false;
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetRestartGame>());
  if (m_Animator) m_Animator->SetBool("Finish", false);
}

void FinishRestartRenderer::OnExitPressed() {
  if (m_WasBackButtonPressed) return;
  m_WasBackButtonPressed = true;
  if (PlanetStore::InstanceExists()) PlanetStore::Instance()->Dispose();
  auto& host = VTExternal::VTExternalInterface::Instance();
  // The host's callback may be unset, so it is tested before the call.
  if (host.CloseExternalApp) host.CloseExternalApp("");
}

}  // namespace vta::Planet
