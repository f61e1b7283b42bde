#pragma once
// A parent registration started in the parental dashboard and not finished yet: the address (or phone
// number) it was made for and the key pair (XML with private parts) that will open the server's answer.
// The key pair is sealed with the protected storage in the saved record; a plain value found in an older
// record is still read, and one that cannot be opened is absent.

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
  // The stored key pair could not be opened when the record was read (its key is lost): the
  // registration can never be finished.
  bool KeyPairLost() const { return m_RsaLost; }

  template <class V>
  void Fields(V& v) {
    v("Email", Email);
    v("Rsa", m_StoredRsa);
  }
  void OnBeforeSerialize();
  void OnAfterDeserialize();

 private:
  // The saved form of the key pair (sealed).
  std::string m_StoredRsa;
  bool m_RsaLost = false;
};

}  // namespace vta
