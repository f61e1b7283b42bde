#pragma once
// Fixed facts of the app: memory, version, platform name, the legal pages, image path rules and the
// resource-cache folder. The legal-site bases and the store ids are settings:
//   "legal.privacyPolicyBase", "legal.termsOfUseBase" (HTTPS addresses ending in "/"),
//   "store.androidAppId" (else the app identifier), "store.iosAppId".

#include <string>

namespace vta {

class AppConfig {
 public:
  // The suffix of the small version of a remote image.
  static constexpr const char* LOW_SUFIX = "_SMALL";

  // System memory in MB; 512 when the system reports 0 or less.
  static int AvailableMemory();
  static std::string ResourceCachePath();
  static std::string AppVersion();
  // "4.2.0" -> "4.2"; a version with fewer than two parts is returned whole.
  static std::string AppVersionMajorMinor();
  static std::string GetPrivacyPolicyURL(const std::string& countryCode);
  static std::string GetTermsOfUseURL(const std::string& countryCode);
  static std::string AppPlatform() { return "ANDROID"; }
  // Adds "_SMALL" to a remote image address unless it is local ("file://", "jar:file://", any case) or
  // already ends in "_BLUR" or "_SMALL".
  static std::string TransformImageURL(const std::string& url);
  static std::string BaseLocalImageUrl();
  // Above 200 dpi every ".png" becomes "@2x.png".
  static std::string ImagePathForCurrentDpi(const std::string& imagePath);
  static std::string GetBundledImageFullURL(const std::string& name);
  // The store id of the running platform; the empty text where there is none.
  static std::string AppID();
};

}  // namespace vta
