/*
 * Runs one answer button through its round. SetupAnswer shows the text and makes the button
 * pressable after a delay, PickAnswer reports the choice, and ClearText or HideAnswer ends the
 * round. Both of these cancel pending delays, so an old timer can't enable the button again.
 */
#include "geoquiz/panels/AnswerRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "geoquiz/PlanetActions.h"
#include "geoquiz/PlanetStore.h"
#include "geoquiz/presentation/PlanetMascotRenderer.h"

namespace vta::Planet {

void AnswerRenderer::Start() {
  if (m_Button) m_Button->onClick.AddListener([this] { PickAnswer(); });
}

bool AnswerRenderer::Pressable() const { return m_Button && m_Button->Interactable(); }

void AnswerRenderer::SetPressable(bool pressable) {
  if (m_Button) m_Button->SetInteractable(pressable);
}

void AnswerRenderer::SetupAnswer(const Answer& answer) {
  m_Answer = answer;
  if (m_Text) m_Text->text = answer.Text;
  if (m_TextShadow) m_TextShadow->text = answer.Text;
  if (m_Animator) m_Animator->SetBool("Correct", answer.IsValid);
  // The animator is switched first and the button follows in a second, nested call.
  Invoke([this] {
    if (m_Animator) m_Animator->SetBool("Interactable", true);
    Invoke([this] { SetPressable(true); }, 0.0f);
  }, 1.5f);
}

void AnswerRenderer::ClearText() {
  if (m_Text) m_Text->text.clear();
  if (m_TextShadow) m_TextShadow->text.clear();
  m_Answer.reset();
  CancelInvoke();
  SetPressable(false);
}

void AnswerRenderer::PickAnswer() {
  // After ClearText no answer is held, and a press does nothing.
  if (!m_Answer) return;
  // A copy, because handlers of the dispatch may clear or replace m_Answer before the sound and
  // mascot use it.
  const Answer answer = *m_Answer;
  PlanetDispatcher::Instance().Dispatch(std::make_shared<PlanetChooseAnswer>(answer.IsValid, answer.Id));
  if (PlanetStore::InstanceExists())
    PlanetStore::Instance()->PlayAudioEffect(answer.IsValid ? m_CorrectClip : m_WrongClip, 1.0f);
  SetPressable(false);
  if (m_Mascot) {
    if (answer.IsValid)
      m_Mascot->TriggerWhoho();
    else
      m_Mascot->TriggerBlink();
  }
}

void AnswerRenderer::HideAnswer() {
  // Must come before the two calls below, or it would cancel them as well.
  CancelInvoke();
  SetPressable(false);
  if (m_Animator) m_Animator->SetBool("Interactable", true);
  Invoke([this] {
    if (m_Animator) m_Animator->SetTrigger("Disabled");
  }, 0.0f);
  Invoke([this] {
    if (m_Animator) m_Animator->SetBool("Interactable", false);
  }, 1.0f);
}

}  // namespace vta::Planet
