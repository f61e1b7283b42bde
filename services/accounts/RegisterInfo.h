#pragma once
// A parent registration started in the parental dashboard and not finished yet: the address (or phone
// number) it was made for and the key pair (XML with private parts) that will open the server's answer.
// The key pair is sealed with the protected storage in the saved record; a plain value found in an older
// record is still read.

#include <string>

#include "engine/io/Json.h"

namespace vta {

class RegisterInfo {
 public:
  RegisterInfo() = default;
  RegisterInfo(std::string email, std::string rsa) : Email(std::move(email)), Rsa(std::move(rsa)) {}

  std::string Email;
  std::string Rsa;

  bool IsEmpty() const { return Email.empty() && Rsa.empty(); }

  template <class V>
  void Fields(V& v) {
    v("Email", Email);
    v("Rsa", m_StoredRsa);
  }
  void OnBeforeSerialize();
  void OnAfterDeserialize();

 private:
  // The saved form of the key pair; kept as read when it could not be opened, so that a key problem never
  // wipes it.
  std::string m_StoredRsa;
  std::string m_ReadRsa;
  bool m_RsaUnreadable = false;
};

}  // namespace vta
