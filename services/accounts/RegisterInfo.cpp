#include "services/accounts/RegisterInfo.h"

#include "services/ProtectedStorage.h"

namespace vta {

void RegisterInfo::OnBeforeSerialize() {
  // An unreadable stored key pair is written back as it was unless the key pair was replaced since.
  if (m_RsaUnreadable && Rsa == m_ReadRsa) return;
  m_RsaUnreadable = false;
  m_StoredRsa = Rsa.empty() ? std::string() : ProtectedStorage::Protect(Rsa);
}

void RegisterInfo::OnAfterDeserialize() {
  auto plain = ProtectedStorage::Unprotect(m_StoredRsa);
  m_RsaUnreadable = !plain.has_value();
  Rsa = plain.value_or(std::string());
  m_ReadRsa = Rsa;
}

}  // namespace vta
