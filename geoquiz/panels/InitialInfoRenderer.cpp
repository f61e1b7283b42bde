/*
 * Fills the three introduction pages with their localized texts and moves through them by one
 * animator float. m_ButtonState holds the current page: the paging methods change it, send it to
 * the animator and switch the buttons at both ends. Stepping past the last page and pressing the
 * touch area both end in the same start action. Refresh reads the store and decides only whether
 * the panel shows, never which page.
 */
#include "geoquiz/panels/InitialInfoRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/Toolkit/effects/MasterEffectsController.h"
#include "geoquiz/PlanetActions.h"
#include "geoquiz/PlanetTexts.h"

namespace vta::Planet {

void InitialInfoRenderer::Start() {
  FluxStoreRenderer<PlanetStore>::Start();
  for (size_t i = 0; i < m_Texts.size(); ++i) {
    const std::string text = Localized(Messages[i]);
    if (m_Texts[i]) m_Texts[i]->text = text;
    if (m_TextShadows[i]) m_TextShadows[i]->text = text;
  }
  if (m_PreviousButton) m_PreviousButton->onClick.AddListener([this] { GoToPrevious(); });
  if (m_NextButton) m_NextButton->onClick.AddListener([this] { GoToNext(); });
  if (m_TouchButton) m_TouchButton->onClick.AddListener([this] { TriggerStartNewGame(); });
  m_ButtonState = MIN_STATE;
  if (m_Animator && m_Animator->Object().ActiveInHierarchy()) SetState(0);
  if (m_PreviousButton) m_PreviousButton->SetInteractable(false);
  if (m_Effects) m_Effects->UpdateEffects();
}

void InitialInfoRenderer::SetState(float page) {
  if (m_Animator) m_Animator->SetFloat("State", page);
}

void InitialInfoRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (!Flux::Is<PlanetChangeStateEvt>(refreshEvent)) return;
  PlanetStore* store = PlanetStore::Instance();
  // Changes outside the intro leave the panel as it is, so leaving the intro does not hide it
  // here; TriggerStartNewGame does that itself.
  if (store->CurrentUiState() != PlanetUIState::Intro) return;
  const bool show = store->CurrentGameState() == PlanetGameState::NewGame;
  if (m_Root) m_Root->SetActive(show);
  if (show && m_Animator) m_Animator->SetBool("Info", true);
}

void InitialInfoRenderer::GoToNext() {
  ++m_ButtonState;
  // Pages are 0, 1 and 2. A press on page 2 makes the state 3, which is no page, so it is not sent
  // to the animator and the tour starts instead.
  if (m_ButtonState >= MAX_STATE) {
    if (m_NextButton) m_NextButton->SetInteractable(false);
    TriggerStartNewGame();
    return;
  }
  SetState(static_cast<float>(m_ButtonState));
  if (m_ButtonState > 0 && m_PreviousButton && !m_PreviousButton->Interactable()) m_PreviousButton->SetInteractable(true);
}

void InitialInfoRenderer::GoToPrevious() {
  --m_ButtonState;
  SetState(static_cast<float>(m_ButtonState));
  // A step back from 3 gives 2 and opens the next button again; a step from 1 gives 0 and shuts
  // the previous button, so presses cannot take the page below 0.
  if (m_ButtonState <= 2 && m_NextButton && !m_NextButton->Interactable()) m_NextButton->SetInteractable(true);
  if (m_ButtonState < 1 && m_PreviousButton) m_PreviousButton->SetInteractable(false);
}

void InitialInfoRenderer::TriggerStartNewGame() {
  if (m_Root) m_Root->SetActive(false);
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetStartNewGame>());
}

}  // namespace vta::Planet
