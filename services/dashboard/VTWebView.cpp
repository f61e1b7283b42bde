/*
 * Opens a parental page in a native web view and reacts to what the page does. OpenRoutine()
 * replaces the earlier view, checks that the address answers, then wires the callbacks and loads
 * the page. OnPageFinished() fills in the login form, and OnMessage() handles the page's close and
 * log-out messages. m_WebView names the current view, and each callback compares its own view with
 * it so that a replaced one is ignored.
 */
#include "services/dashboard/VTWebView.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "appbase/model/ContentCommands.h"
#include "appbase/dialogs/MessageBox.h"
#include "engine/device/screen/Screen.h"
#include "engine/device/services/WebView.h"
#include "engine/io/Settings.h"
#include "engine/net/Url.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTConstants.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/ServiceManager.h"
#include "services/SvRequests.h"
#include "services/accounts/User.h"
#include "services/userstore/UserStore.h"

namespace vta {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The host part of an address ("https://a.b:8080/x" -> "a.b"), lower-cased.
std::string HostOf(const std::string& url) { return Lower(engine::Url::Host(url)); }

}  // namespace

// Makes a quoted JavaScript literal: a"b becomes "a\"b". Without the escapes, a quote, backslash
// or line break in the value would end or alter the literal.
std::string VTWebView::ScriptString(const std::string& value) {
  std::string out = "\"";
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

std::string VTWebView::OriginOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  size_t end = url.find_first_of("/?#", scheme + 3);
  if (end == std::string::npos) end = url.size();
  return Lower(url.substr(0, end));
}

// The marker is added first, so the address checked and the address loaded are the same.
void VTWebView::OpenWebView(const std::string& url) { StartCoroutine(OpenRoutine(url + InAppMarker)); }

engine::Routine VTWebView::OpenRoutine(std::string address) {
  if (engine::WebView* previous = m_WebView.Get()) {
    // The callbacks are cleared before hiding, so the old view cannot call back into this object
    // while it is being taken down.
    previous->OnPageFinished = nullptr;
    previous->OnMessageReceived = nullptr;
    previous->OnShouldClose = nullptr;
    previous->Hide();
    engine::Destroy(previous);
  }
  engine::WebView* view = Object().AddComponent<engine::WebView>();
  // Stored before the check, so a second call can find this view and destroy it while this routine
  // is still waiting.
  m_WebView = view;
  engine::Ref<engine::WebView> viewRef(view);

  ServiceManager* client = ServiceManager::Instance();
  // Stays in place when there is no client, and then goes through the same test as a real response
  // code.
  int code = ServiceManager::NETWORK_NULL;
  if (client) {
    auto request = std::make_shared<SvCheckAvailability>(address);
    auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, client->GetService(request));
    co_yield task->Handle;
    if (!task->returnVal) co_return;
    code = request->ResponseCode();
  }
  // A newer page took this one's place while the address was checked.
  if (!viewRef || m_WebView.Get() != viewRef.Get()) co_return;

  // No HTTP answer at all (unreachable, timed out, transport failure) or a refusal: the page cannot be
  // shown, and the parent is told which of the two it was before the dashboard closes.
  const bool refused = code == 401 || code == 403;
  // Other HTTP errors, such as 404 or 500, are not caught here and the page is loaded anyway.
  if (code < 0 || refused) {
    engine::Ref<VTWebView> self(this);
    if (MessageBox* box = MessageBox::Instance()) {
      // The message may be dismissed after this object or the view is gone, so the callback holds
      // references and checks both. CloseDashboard() is static and needs neither.
      box->ShowMessage(refused ? VTConstants::Forbidden : VTConstants::PageNotReached, [self, viewRef] {
        CloseDashboard();
        if (self && viewRef) self->RemoveWebView(viewRef.Get());
      });
    }
    co_return;
  }

  const std::string brandDomain = engine::Settings::GetString(BrandWebDomainSetting);
  // Pages whose address contains the brand domain are shown upright; CloseDashboard() turns the
  // screen back to landscape.
  if (!brandDomain.empty() && address.find(brandDomain) != std::string::npos)
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  view->BackButtonEnabled = false;
  engine::WebView* raw = view;
  view->OnShouldClose = [] {
    CloseDashboard();
    return true;
  };
  // The callbacks are set before Load(), so no event of the page is missed. The raw pointer tells
  // them which view they belong to.
  view->OnPageFinished = [this, raw](int, const std::string& url) { OnPageFinished(raw, url); };
  view->OnMessageReceived = [this, raw](const engine::WebViewMessage& message) { OnMessage(raw, message); };
  view->ShowOnPageFinished = false;
  view->ToolbarVisible = false;
  view->SpinnerShownWhileLoading = true;
  view->SpinnerText = "";
  view->Show(false, engine::WebViewEdge::Bottom, SlideInSeconds);
  view->Load(address);
}

// Accepts a page of the same origin as the dashboard base, port included, or one whose host falls
// within the brand domain. Without a host, or with neither rule met, the answer is false.
bool VTWebView::IsTrustedPage(const std::string& url) const {
  const std::string host = HostOf(url);
  if (host.empty()) return false;
  if (ServiceManager* client = ServiceManager::Instance()) {
    const std::string base = client->ParentalDashboardWebView.empty()
                                 ? engine::Settings::GetString(ServiceManager::ParentalDashboardSetting)
                                 : client->ParentalDashboardWebView;
    if (!base.empty() && OriginOf(url) == OriginOf(base)) return true;
  }
  const std::string brandDomain = Lower(engine::Settings::GetString(BrandWebDomainSetting));
  if (brandDomain.empty()) return false;
  return engine::Url::HostWithin(host, brandDomain);
}

void VTWebView::OnPageFinished(engine::WebView* view, const std::string& url) {
  if (m_WebView.Get() != view) return;
  if (url.find("login") == std::string::npos) return;
  // The stored password goes only to the dashboard's own pages.
  ServiceManager* client = ServiceManager::Instance();
  const std::string base = client ? client->ParentalDashboardWebView : std::string();
  // Only the client's address counts here, with no fallback to the setting; when it is empty,
  // nothing is filled in.
  if (base.empty() || OriginOf(url) != OriginOf(base)) return;
  auto user = User::Current();
  if (!user) return;
  // Both fields are filled before the button is clicked, since the click submits what they hold.
  view->EvaluateJavaScript("document.getElementById(\"" + std::string(EmailInputId) +
                           "\").value = " + ScriptString(user->Email()) + ";");
  view->EvaluateJavaScript("document.getElementById(\"" + std::string(PasswordInputId) +
                           "\").value = " + ScriptString(user->Password()) + ";");
  view->EvaluateJavaScript("document.getElementById(\"" + std::string(EnterButtonId) + "\").click();");
}

void VTWebView::OnMessage(engine::WebView* view, const engine::WebViewMessage& message) {
  if (m_WebView.Get() != view) return;
  if (message.Path != CloseMessage && message.Path != LogoutMessage) return;
  // Judged by the page the view shows when the message arrives, not by the address first opened.
  if (!IsTrustedPage(view->Url())) return;
  if (message.Path == CloseMessage) {
    CloseDashboard();
    UserStore* store = UserStore::InstanceExists() ? UserStore::Instance() : nullptr;
    // A registration begun in the register panel is completed by a login once the page closes.
    if (store && store->HasPendingRegisteredAccount()) {
      store->BeginLoginAfterRegister(
          [] {
            if (MessageBox* box = MessageBox::Instance())
              box->ShowMessage(UserStore::RegistrationCompleteKey);
          },
          {}, {});
    }
    // Last, because the view must not be used after it is destroyed.
    RemoveWebView(view);
  } else {
    VTDispatcher::Instance().Dispatch(std::make_shared<VTUserDoLogout>());
    CloseOpenContent();
    RemoveWebView(view);
  }
}

void VTWebView::CloseDashboard() {
  CloseOpenContent();
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

void VTWebView::RemoveWebView(engine::WebView* view) {
  if (!view) return;
  view->OnPageFinished = nullptr;
  view->OnMessageReceived = nullptr;
  view->OnShouldClose = nullptr;
  view->Hide();
  engine::Destroy(view);
  // Cleared only if it still names this view, so removing an old view leaves a newer one in place.
  if (m_WebView.Get() == view) m_WebView = nullptr;
}

}  // namespace vta
