#pragma once
// Device registration: the server answers an installation id and the secret the device signs its device
// and session tokens with. Sent directly by the recovery chain.

#include "engine/io/Json.h"
#include "services/BaseServiceRequest.h"

namespace vta {

struct SvRegisterJson {
  std::string app_version;
  std::string app_platform;
  std::string device_udid;
  std::string app_id = "Vontrel_App";
  VTA_FIELDS(app_version, app_platform, device_udid, app_id)

  // App version, platform and device id of this device.
  static SvRegisterJson ForThisDevice();
  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

class SvDeviceRegister : public BaseServiceRequest {
 public:
  explicit SvDeviceRegister(const std::string& locale);
};

}  // namespace vta
