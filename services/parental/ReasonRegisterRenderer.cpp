/*
 * Two ways lead out of the prompt, and each reports its own action. Close dispatches VTCancelRTR
 * and destroys the object after the hide animation. GoToRegisterScreen only hides the prompt and
 * opens the parent gate, whose callbacks dispatch VTRTRAccept or VTRTRFail. m_State leaves
 * Inactive in Show and is not set back here, which is what makes a later Show do nothing.
 */
#include "services/parental/ReasonRegisterRenderer.h"

#include <memory>

#include "appbase/model/ContentCommands.h"
#include "appbase/localization/TextElementExt.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/parental/ParentGate.h"

namespace vta {

namespace {
// A fixed wait for the close animation; the animator's state is not checked, so a longer animation
// would be cut off.
constexpr float kHideSeconds = 1.0f;
}

int ReasonRegisterRenderer::s_Close() {
  static const int hash = engine::Animator::StringToHash("close");
  return hash;
}

void ReasonRegisterRenderer::Start() {
  // The listeners hold a Ref and test it, so a click after the prompt is gone does nothing.
  engine::Ref<ReasonRegisterRenderer> self(this);
  if (m_CloseButton) m_CloseButton->onClick.AddListener([self] { if (self) self->Close(); });
  if (m_RegisterButton) m_RegisterButton->onClick.AddListener([self] { if (self) self->GoToRegisterScreen(); });
}

void ReasonRegisterRenderer::Show(float planeDistance) {
  if (m_State != ActivationStatus::Inactive) return;
  VTDispatcher::Instance().Dispatch(std::make_shared<VTRTROpen>());
  m_State = ActivationStatus::Activating;
  TextElementExt::SetLocalizedText(m_TitleText.Get(), "rtr_title", true);
  TextElementExt::SetLocalizedText(m_RewardText.Get(), "REGISTER_REWARD_INFO");
  TextElementExt::SetLocalizedText(m_RegisterText.Get(), "rtr_register_now");
  if (m_Canvas) {
    m_Canvas->SetEnabled(true);
    m_Canvas->planeDistance = planeDistance;
  }
}

void ReasonRegisterRenderer::Hide() { StartCoroutine(DoHide()); }

// Does the same as CloseRoutine except that the object is kept. The canvas goes off only after the
// wait, or the animation would not be seen.
engine::Routine ReasonRegisterRenderer::DoHide() {
  m_State = ActivationStatus::Activating;
  if (m_Animator) m_Animator->SetTrigger(s_Close());
  co_yield engine::WaitForSeconds{kHideSeconds};
  if (m_Canvas) m_Canvas->SetEnabled(false);
}

void ReasonRegisterRenderer::Close() {
  // A second press while the prompt closes is not reported again.
  if (m_Closing) return;
  m_Closing = true;
  VTDispatcher::Instance().Dispatch(std::make_shared<VTCancelRTR>());
  StartCoroutine(CloseRoutine());
}

engine::Routine ReasonRegisterRenderer::CloseRoutine() {
  m_State = ActivationStatus::Activating;
  if (m_Animator) m_Animator->SetTrigger(s_Close());
  co_yield engine::WaitForSeconds{kHideSeconds};
  if (m_Canvas) m_Canvas->SetEnabled(false);
  engine::Destroy(&Object());
}

void ReasonRegisterRenderer::GoToRegisterScreen() {
  // Returns without waiting for the animation, so the gate can open while the prompt is still
  // closing. The prompt hides even if there is no gate.
  Hide();
  ParentGate* gate = ParentGate::Instance();
  if (!gate) return;
  gate->ShowGate(
      [] {
        VTDispatcher::Instance().Dispatch(std::make_shared<VTRTRAccept>());
        OpenParentalDashboard();
      },
      [] { VTDispatcher::Instance().Dispatch(std::make_shared<VTRTRFail>()); });
}

}  // namespace vta
