/*
 * Shows the dashboard's access page, either as a login form or as a welcome page in the web view.
 * Toggle decides by the current user: no user or a guest gets the form at once. For others a
 * coroutine waits until no login is running, then opens the page and swaps the panels.
 */
#include "services/dashboard/AccessRenderer.h"

#include <memory>

#include "appbase/model/ContentCommands.h"
#include "appbase/localization/TextElementExt.h"
#include "engine/ui/Text.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "services/accounts/User.h"
#include "services/dashboard/DashboardPages.h"
#include "services/dashboard/VTWebView.h"
#include "services/parental/ParentalConstants.h"
#include "services/userstore/LoginHandler.h"

namespace vta::Dashboard {

void AccessRenderer::Start() {
  if (auto user = User::Current(); user && m_EmailLabel) m_EmailLabel->text = user->Email();
  if (m_LogoutButton) m_LogoutButton->SetActive(false);
  LocalizeTabs();
  TextElementExt::SetLocalizedText(m_AccessTitle.Get(), ParentalConstants::AccessTitle);
  TextElementExt::SetLocalizedText(m_AccessEmail.Get(), ParentalConstants::AccessEmail);
  TextElementExt::SetLocalizedText(m_AccessPassword.Get(), ParentalConstants::AccessPassword);
  TextElementExt::SetLocalizedText(m_Login.Get(), ParentalConstants::AccessLogin);
  TextElementExt::SetLocalizedText(m_ForgotPassword.Get(), ParentalConstants::ForgotPassword);
}

void AccessRenderer::Toggle(bool on) {
  SetShown(m_Root, on);
  // Switching off just hides the root; the choice of panel is made anew at the next switch-on.
  if (!on) return;
  auto user = User::Current();
  if (!user || user->IsGuest()) {
    TrackScreen("Login");
    if (m_LoginPanel) m_LoginPanel->Object().SetActive(true);
    if (m_LogoutPanel) m_LogoutPanel->SetActive(false);
    return;
  }
  TrackScreen("WebView");
  // One welcome page per switch-on: a task still waiting from an earlier switch is replaced.
  if (m_WelcomeTask.IsRunning()) StopCoroutine(m_WelcomeTask);
  m_WelcomeTask = StartCoroutine(OpenWelcomeWhenIdle());
}

engine::Routine AccessRenderer::OpenWelcomeWhenIdle() {
  engine::Ref<LoginHandler> form = m_LoginPanel;
  // A form that no longer exists counts as idle, so the wait cannot hang on it.
  engine::WaitUntil idle{[form] { return !form || !form->LoginInProgress(); }};
  co_yield idle;
  if (m_WebView) m_WebView->OpenWebView(WelcomePage());
  // The form stays active until here, so a login still in progress is not cut off by switching its
  // object off.
  if (m_LoginPanel) m_LoginPanel->Object().SetActive(false);
  if (m_LogoutPanel) m_LogoutPanel->SetActive(true);
}

void AccessRenderer::ResetPassword() {
  if (m_WebView) m_WebView->OpenWebView(ResetPasswordPage());
}

void AccessRenderer::LogOut() {
  // Changes no account state itself: it dispatches the logout first and then closes the open
  // content.
  VTDispatcher::Instance().Dispatch(std::make_shared<VTUserDoLogout>());
  CloseOpenContent();
}

}  // namespace vta::Dashboard
