#pragma once
// Receives the links that open the app or bring it back to the front (the platform calls
// OnAppOpenedByExternalURL). A link to the brand's web site opens the parental dashboard, or that page in
// the dashboard's web view when the dashboard is open; any other link may carry a QR code, which opens its
// content as if the code had been scanned. While the app is starting, the link is parked on the start-up
// component. A scene component of "BootstrapScene", kept across scene loads once it is created.
//
// The two domains are settings: "deeplink.webDomain" (the brand's web domain) and "deeplink.qrDomain" (the
// maker's short QR-code domain followed by "/"). A link belongs to one of them only when its scheme is
// "https" or "http" and its host is that domain or a sub-domain of it: a foreign page that merely names the
// brand's domain somewhere is an ordinary link and never reaches the dashboard or its web view.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace vta {

class Bootstraper;

class AppDeepLinkReceiver : public engine::Component {
 public:
  static constexpr const char* WebDomainSetting = "deeplink.webDomain";
  static constexpr const char* QRDomainSetting = "deeplink.qrDomain";
  static constexpr const char* QRParameter = "utm_medium=";

  // The start-up component (set in the scene).
  engine::Ref<Bootstraper> m_Bootstraper;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnAppOpenedByExternalURL(const std::string& url);

  void SetCode(const std::string& code) { m_DeepLinkCode = code; }
  // The parked code, emptied.
  std::string RetrieveCode();

  // The QR code a link carries ("" for none): the last "&"-separated piece holding "utm_medium=" with
  // that text removed, else the last "/"-separated piece of a short-domain link.
  static std::string ExtractCode(const std::string& url, const std::string& qrDomain);
  // True when the link is a web address on the domain of that setting or one of its sub-domains.
  static bool IsLinkTo(const std::string& url, const std::string& domainSetting);

 private:
  engine::Routine FixOrientation();
  static std::string ActiveSceneName();

  std::string m_DeepLinkCode;
};

}  // namespace vta
