/*
 * Offers background text while a question is open. The info event fills the text and enables the
 * button; a correct answer empties and disables it again. The flag "Panel_ON" has opposite uses:
 * on the button's animator it is false while info is available, on the panel's animator true opens
 * the panel.
 */
#include "geoquiz/panels/AdditionalInfoRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "geoquiz/PlanetActions.h"

namespace vta::Planet {

void AdditionalInfoRenderer::Start() {
  if (m_InfoButton) {
    // No question info has arrived yet, so there is nothing to open.
    m_InfoButton->SetInteractable(false);
    m_InfoButton->onClick.AddListener([this] { OnInfoButtonPressed(); });
  }
  if (m_CloseButton) m_CloseButton->onClick.AddListener([this] { OnCloseButtonPressed(); });
  FluxStoreRenderer<PlanetStore>::Start();
}

void AdditionalInfoRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (auto info = Flux::As<PlanetShowQuestionInfoEvt>(refreshEvent)) {
    if (m_InfoText) m_InfoText->text = info->InfoText;
    if (m_InfoButton) m_InfoButton->SetInteractable(true);
    if (m_InfoButtonAnimator) m_InfoButtonAnimator->SetBool("Panel_ON", false);
  } else if (auto answer = Flux::As<PlanetChooseAnswerEvt>(refreshEvent)) {
    // After a wrong answer the text and the button stay available.
    if (!answer->IsCorrect) return;
    if (m_InfoText) m_InfoText->text.clear();
    if (m_InfoButton) m_InfoButton->SetInteractable(false);
    if (m_InfoButtonAnimator) m_InfoButtonAnimator->SetBool("Panel_ON", true);
  }
}

void AdditionalInfoRenderer::OnInfoButtonPressed() {
  if (m_InfoPanelAnimator) m_InfoPanelAnimator->SetBool("Panel_ON", true);
  // Position 1 is the top of the scroll view.
  Invoke([this] {
    if (m_ScrollView) m_ScrollView->SetVerticalNormalizedPosition(1.0f);
  }, 0.35f);
}

void AdditionalInfoRenderer::OnCloseButtonPressed() {
  if (m_InfoPanelAnimator) m_InfoPanelAnimator->SetBool("Panel_ON", false);
}

}  // namespace vta::Planet
