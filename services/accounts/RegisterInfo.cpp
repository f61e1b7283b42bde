/*
 * Seals the key pair into its saved form before a write, and restores it or marks it lost after a
 * read.
 */
#include "services/accounts/RegisterInfo.h"

#include "services/ProtectedStorage.h"

namespace vta {

void RegisterInfo::OnBeforeSerialize() { m_StoredRsa = Rsa.empty() ? std::string() : ProtectedStorage::Protect(Rsa); }

void RegisterInfo::OnAfterDeserialize() {
  auto plain = ProtectedStorage::Unprotect(m_StoredRsa);
  m_RsaLost = !plain.has_value();
  Rsa = plain.value_or(std::string());
}

}  // namespace vta
