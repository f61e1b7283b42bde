/*
 * Shows the continue button while the store is in the intro with a tour to resume, and hands a
 * press on as a resume action. Refresh derives the visibility from the store's two states, so the
 * panel keeps no state of its own except the cached label.
 */
#include "geoquiz/panels/PlanetPlayButtonRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "geoquiz/PlanetActions.h"
#include "geoquiz/PlanetTexts.h"

namespace vta::Planet {

void PlanetPlayButtonRenderer::Start() {
  if (m_Button) m_Button->onClick.AddListener([this] { ProcessButtonClick(); });
  FluxStoreRenderer<PlanetStore>::Start();
  m_LocContinue = Localized(ContinueKey);
}

void PlanetPlayButtonRenderer::SetRootVisible(bool visible) {
  if (m_Root) m_Root->SetActive(visible);
}

void PlanetPlayButtonRenderer::Refresh(Flux::EventPtr refreshEvent) {
  PlanetStore* store = PlanetStore::Instance();
  const PlanetUIState ui = store->CurrentUiState();
  if (Flux::Is<PlanetChangeStateEvt>(refreshEvent)) {
    if (ui == PlanetUIState::Intro && store->CurrentGameState() == PlanetGameState::Resume) {
      SetRootVisible(true);
      // A refresh that arrives before Start has filled the label looks it up here.
      if (m_LocContinue.empty()) m_LocContinue = Localized(ContinueKey);
      if (m_Text) m_Text->text = m_LocContinue;
      if (m_TextShadow) m_TextShadow->text = m_LocContinue;
      if (m_Animator) m_Animator->SetBool("Planet_ON", false);
      return;
    }
    // The question screen changes only the animator flag; the root keeps the visibility it had.
    if (ui == PlanetUIState::Question) {
      if (m_Animator) m_Animator->SetBool("Planet_ON", false);
      return;
    }
    if (ui == PlanetUIState::Restart) {
      SetRootVisible(false);
      return;
    }
    // Any other state change (Intro with a new game, Planet): visible exactly in a resumable intro.
  }
  // Events other than state changes also end here, so the visibility follows the store on those
  // too.
  SetRootVisible(ui == PlanetUIState::Intro && store->CurrentGameState() == PlanetGameState::Resume);
}

void PlanetPlayButtonRenderer::ProcessButtonClick() {
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetResumeGame>());
  SetRootVisible(false);
}

}  // namespace vta::Planet
