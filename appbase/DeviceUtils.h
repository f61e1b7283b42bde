#pragma once
// The bridge to the device: language, country, internal data folder, gallery and photo albums through the
// app's own platform-side class, and the device id kept in the preferences. On Android every call opens a
// handle to "com.corvanta.vta.DeviceUtils", calls one static method and releases the handle; a failure on
// that side reaches the caller as an exception (engine::NativeError).

#include <string>

namespace vta {

class DeviceUtils {
 public:
  // The platform-side class the calls go to.
  static std::string JavaClassName;
  // The preferences key of the device id.
  static constexpr const char* kUdidKey = "VT_UDID";

  static bool HasMoreThan512MB();
  static std::string PersistentInternalDataPath();
  // Lower-case; "iw" becomes "he" and "in" becomes "id". Elsewhere "pt".
  static std::string GetLanguageCode();
  // Lower-case. Elsewhere "pt".
  static std::string GetCountryCode();
  // The device id: 32 lower-case hexadecimal digits, made once and kept under "VT_UDID".
  static std::string GetUDID();
  static void SaveImageToGallery(const std::string& imagePath);
  // The folder of a photo album; the empty text where there is no platform side.
  static std::string GetAlbumStoragePath(const std::string& albumName);
  static void AskForPushPermissions() {}
  static std::string GetPushToken() { return {}; }

  // A new random id in the stored form (exposed for tests).
  static std::string NewDeviceId();
};

}  // namespace vta
