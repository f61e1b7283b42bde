/*
 * Runs the rating box from its buttons to its own removal. Start connects the buttons and sets the
 * texts, and Show makes the box visible and announces it. Each answer dispatches its own action
 * and ends in Close, but a yes must first pass the parent gate. m_Closing is shared by the
 * answers, so that only the first one to reach Close counts.
 */
#include "services/parental/AppRaterRenderer.h"

#include "appbase/AppConfig.h"
#include "appbase/localization/TextElementExt.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/device/system/Application.h"
#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/parental/ParentGate.h"

namespace vta {

int AppRaterRenderer::s_Hidden() {
  static const int hash = engine::Animator::StringToHash("Hidden");
  return hash;
}

std::string AppRaterRenderer::StorePageURL() {
  return engine::Settings::GetString("store.appDetailsUrl", kDefaultAppDetailsUrl) + AppConfig::AppID();
}

void AppRaterRenderer::Start() {
  // The listeners hold a Ref instead of `this` and test it, so a click that arrives after the
  // component is gone does nothing.
  engine::Ref<AppRaterRenderer> self(this);
  if (m_YesButton) m_YesButton->onClick.AddListener([self] { if (self) self->OnYes(); });
  if (m_NoButton) m_NoButton->onClick.AddListener([self] { if (self) self->OnNo(); });
  if (m_RemindMeLaterButton) m_RemindMeLaterButton->onClick.AddListener([self] { if (self) self->OnLater(); });
  TextElementExt::SetLocalizedText(m_TitleText.Get(), "app_rater_title", false);
  TextElementExt::SetLocalizedText(m_YesText.Get(), "app_rater_rate_text", false);
  TextElementExt::SetLocalizedText(m_NoText.Get(), "app_rater_no_thanks", false);
  TextElementExt::SetLocalizedText(m_LaterText.Get(), "app_rater_rate_later", false);
}

void AppRaterRenderer::Show() {
  if (m_Root) m_Root->SetActive(true);
  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenAppRater>());
}

void AppRaterRenderer::OnYes() {
  if (m_Closing) return;
  ParentGate* gate = ParentGate::Instance();
  // Without a gate the store is not opened and the box stays up, still open to an answer.
  if (!gate) return;
  engine::Ref<AppRaterRenderer> self(this);
  gate->ShowGate(
      [self] {
        // Tested again because the box may have been closed or destroyed between the click and the
        // gate's answer.
        if (!self || self->m_Closing) return;
        VTDispatcher::Instance().Dispatch(std::make_shared<VTAppRaterAccepted>());
        engine::Application::OpenURL(StorePageURL());
        self->Close();
      },
      [self] {
        // m_Closing is still false on this path, so the parent can answer again.
        if (self && self->m_Root) self->m_Root->SetActive(true);
      });
}

void AppRaterRenderer::OnNo() {
  if (m_Closing) return;
  VTDispatcher::Instance().Dispatch(std::make_shared<VTAppRaterRejected>());
  Close();
}

void AppRaterRenderer::OnLater() {
  if (m_Closing) return;
  VTDispatcher::Instance().Dispatch(std::make_shared<VTAppRaterLater>());
  Close();
}

void AppRaterRenderer::Close() {
  // Set before the coroutine starts, so clicks during the closing animation are ignored; it is not
  // reset, as the routine ends by destroying the object.
  m_Closing = true;
  StartCoroutine(CloseRoutine());
}

engine::Routine AppRaterRenderer::CloseRoutine() {
  if (m_BoxAnimator) m_BoxAnimator->SetBool(s_Hidden(), true);
  co_yield engine::WaitForSeconds{kCloseSeconds};
  if (m_Root) m_Root->SetActive(false);
  engine::Destroy(&Object());
}

}  // namespace vta
