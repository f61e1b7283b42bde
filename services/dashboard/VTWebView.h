#pragma once
// Shows the parental dashboard's web pages. Each page opened replaces the web view attached to this
// component's scene object by a new one, after checking that the address answers at all. The pages talk
// back with two messages: "close_webview" (leave the dashboard, finishing a pending registration) and
// "logout".
//
// Pages are trusted only on the dashboard's own host (the setting "services.parentalDashboard") and on the
// brand's web domain ("dashboard.brandWebDomain"): messages from any other page are ignored, and the
// account's address and password are filled into a login form only on the dashboard's host.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class WebView;
struct WebViewMessage;
}  // namespace engine

namespace vta {

class VTWebView : public engine::Component {
 public:
  static constexpr const char* InAppMarker = "?in_app=1";
  static constexpr const char* BrandWebDomainSetting = "dashboard.brandWebDomain";
  static constexpr const char* CloseMessage = "close_webview";
  static constexpr const char* LogoutMessage = "logout";
  static constexpr const char* EmailInputId = "parental_dashboard_email_input";
  static constexpr const char* PasswordInputId = "parental_dashboard_password_input";
  static constexpr const char* EnterButtonId = "parental_dashboard_enter";
  static constexpr float SlideInSeconds = 0.4f;

  // Opens `url` + "?in_app=1" in a new web view (a frame task of this component).
  void OpenWebView(const std::string& url);

  // The web view of the page opened last; null once it was removed.
  engine::WebView* Current() const { return m_WebView.Get(); }

  // `value` as a script string literal in double quotes (backslash, quote and line breaks escaped).
  static std::string ScriptString(const std::string& value);
  // The "scheme://host[:port]" of an address, lower-cased; "" when it has none.
  static std::string OriginOf(const std::string& url);

 private:
  engine::Routine OpenRoutine(std::string address);
  void OnPageFinished(engine::WebView* view, const std::string& url);
  void OnMessage(engine::WebView* view, const engine::WebViewMessage& message);
  bool IsTrustedPage(const std::string& url) const;
  // Closes the dashboard content and turns the screen back to landscape-left.
  static void CloseDashboard();
  void RemoveWebView(engine::WebView* view);

  engine::Ref<engine::WebView> m_WebView;
};

}  // namespace vta
