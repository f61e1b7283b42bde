/*
 * Directs the dashboard by turning store events, the opening payload and button presses into panel
 * switches or page loads. Both Select methods toggle the two panels as a pair, so one is shown
 * while the other is hidden.
 */
#include "services/dashboard/ScreenManager.h"

#include <any>
#include <string>

#include "appbase/model/ContentCommands.h"
#include "appbase/model/OpenNow.h"
#include "appbase/localization/TextElementExt.h"
#include "framework/App/VTActions.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/accounts/User.h"
#include "services/dashboard/AccessRenderer.h"
#include "services/dashboard/DashboardPages.h"
#include "services/dashboard/RegisterRenderer.h"
#include "services/dashboard/VTWebView.h"
#include "services/parental/ParentalConstants.h"
#include "services/userstore/UserStore.h"

namespace vta::Dashboard {

namespace {
// No current user counts as not signed in, just like a guest.
bool SignedIn() {
  auto user = User::Current();
  return user && !user->IsGuest();
}
}  // namespace

void ScreenManager::Start() {
  m_Store = UserStore::Instance();
  if (m_Store) {
    m_Store->RegisterObserver(this);
    // Remembers that registration took place, so OnDestroy() unregisters only then.
    m_Registered = true;
  }
  TextElementExt::SetLocalizedText(m_Title.Get(), ParentalConstants::Title, true);
  const std::any payload = OpenContentPayload();
  // The pointer form of any_cast gives null for a payload of another type instead of throwing.
  if (const auto* url = std::any_cast<std::string>(&payload); url && !url->empty() && m_WebView)
    m_WebView->OpenWebView(*url);
  SelectRegister();
}

void ScreenManager::OnDestroy() {
  // Asks whether the store still exists rather than using m_Store, which may outlive it.
  if (m_Registered && UserStore::InstanceExists()) UserStore::Instance()->UnregisterObserver(this);
  m_Registered = false;
}

void ScreenManager::Refresh(Flux::EventPtr refreshEvent) {
  if (!refreshEvent) return;
  if (Flux::Is<VTUserChanged>(refreshEvent)) {
    SelectAccess();
  } else if (auto web = Flux::As<VTOpenWebView>(refreshEvent)) {
    if (m_WebView) m_WebView->OpenWebView(web->Url);
  }
}

void ScreenManager::Close() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.CloseExternalApp)
    host.CloseExternalApp({});
  else
    CloseOpenContent();
}

void ScreenManager::SelectRegister() {
  // A signed-in parent has nothing to register, so the request is passed on to the access panel.
  if (SignedIn()) {
    SelectAccess();
    return;
  }
  if (m_AccessHandler) m_AccessHandler->Toggle(false);
  if (m_RegisterRenderer) m_RegisterRenderer->Toggle(true);
}

void ScreenManager::SelectAccess() {
  if (m_AccessHandler) m_AccessHandler->Toggle(true);
  if (m_RegisterRenderer) m_RegisterRenderer->Toggle(false);
}

void ScreenManager::RefreshAnalytics() {
  const bool accessOn = m_AccessHandler && m_AccessHandler->IsActive();
  // For example, a guest on the access panel is reported as "Login" and a signed-in parent there
  // as "WebView".
  TrackScreen(!accessOn ? "Register" : (SignedIn() ? "WebView" : "Login"));
}

}  // namespace vta::Dashboard
