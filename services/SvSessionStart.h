#pragma once
// Session start, signed with the device token; 453 means the server already has a session.

#include "engine/io/Json.h"
#include "services/BaseServiceRequest.h"

namespace vta {

// The fixed values are sent on every device as they stand.
struct SvSessionStartJson {
  std::string network_status = "wifi";
  std::string device_model = "x86_64";
  std::string device_vendor = "06A40FFA-C79E-724D-BA03-B0BCC8B2FB1D";
  std::string screen_width = "1024";
  std::string os_version = "9.2";
  std::string locale;
  std::string screen_height = "768";
  std::string os_name = "iPhone OS";
  std::string push_id;
  VTA_FIELDS(network_status, device_model, device_vendor, screen_width, os_version, locale, screen_height, os_name,
             push_id)

  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

class SvSessionStart : public BaseServiceRequest {
 public:
  // `pushId`: the stored PUSH text; an empty one is sent as "null".
  SvSessionStart(const std::string& locale, const std::string& pushId);
};

}  // namespace vta
