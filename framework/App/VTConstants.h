#pragma once
// The app's shared constants: scene names, common message keys, branded-content keys and layout limits.
// The two QR address prefixes are settings ("qr.codeLinkBiz", "qr.codeLinkPellow"), read on each call.

#include <string>

namespace vta {

class VTConstants {
 public:
  static constexpr const char* BootstrapSceneName = "BootstrapScene";
  static constexpr const char* BootstrapDependenciesSceneName = "BootstrapDependenciesScene";
  static constexpr const char* ParentalDashboardSceneName = "UserDashboardScene";
  static constexpr const char* TransitionScene = "VTTransitionScene";

  static constexpr const char* NetworkError = "ERROR_MESSAGE_NETWORK_NOT_AVAILABLE";
  static constexpr const char* EmailNotVerified = "ERROR_MESSAGE_EMAIL_NOT_VERIFIED";
  static constexpr const char* Forbidden = "ERROR_MESSAGE_FORBIDDEN";
  static constexpr const char* PageNotReached = "ERROR_MESSAGE_PAGE_NOT_REACHED";
  static constexpr const char* GenericError = "ERROR_MESSAGE_GENERIC";
  static constexpr const char* NoAuthorizationCamera = "NO_CAMERA_AUTHORIZED";

  // The maker's short QR address (unencrypted), ending in "/": prefix of scanned and deep-linked codes.
  static std::string QRCodeLinkBiz();
  // The brand's QR address (encrypted), ending in "/": the second accepted prefix.
  static std::string QRCodeLinkPellow();

  static constexpr const char* BrandedContent1 = "branded_1";
  static constexpr const char* BrandedContent2 = "branded_2";
  static constexpr const char* BrandedContent3 = "branded_3";

  // Screens whose width divided by their height is below this use the tablet layout.
  static constexpr float TabletMaxRatio = 1.34f;

  static constexpr const char* FunfactTitle = "fun_fact_title";
  static constexpr const char* FunfactText = "fun_fact_";

  static constexpr const char* AppRaterTitle = "app_rater_title";
  static constexpr const char* AppRaterRateText = "app_rater_rate_text";
  static constexpr const char* AppRaterNoThx = "app_rater_no_thanks";
  static constexpr const char* AppRaterRateLater = "app_rater_rate_later";

  static constexpr const char* RtrTitle = "rtr_title";
  static constexpr const char* RegisterRewardInfo = "REGISTER_REWARD_INFO";
  static constexpr const char* RtrRegisterNow = "rtr_register_now";
};

}  // namespace vta
