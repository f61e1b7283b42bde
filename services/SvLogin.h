#pragma once
// Login with the e-mail address (or phone number) and the password hash; the user token comes back in a
// response header. Signed with the session token.

#include "engine/io/Json.h"
#include "services/BaseServiceRequest.h"

namespace vta {

struct SvLoginJson {
  std::string username;
  std::string password;
  VTA_FIELDS(username, password)

  std::string ToString() const { return engine::JsonUtility::ToJson(*this); }
};

class SvLogin : public BaseServiceRequest {
 public:
  SvLogin(const std::string& locale, const std::string& email, const std::string& passwordHash);
};

}  // namespace vta
