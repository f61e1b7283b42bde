#pragma once
// Registers the device's push-messaging id at the app server (201..299 = registered).

#include "engine/io/Json.h"
#include "services/BaseServiceRequest.h"

namespace vta {

struct SvRegisterPushJson {
  std::string push_id;
  VTA_FIELDS(push_id)

  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

class SvRegisterPush : public BaseServiceRequest {
 public:
  // `locale`: the locale text; its country code is the second placeholder.
  SvRegisterPush(const std::string& locale, const std::string& pushId);
};

}  // namespace vta
