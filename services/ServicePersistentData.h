#pragma once
// The saved token table "ServiceData": one token text per credential kind. A fresh table holds "nil" for
// every kind except IP, which starts as the initial IP token of the build (setting
// "services.initialIpToken"). In the file every token text is sealed with the protected storage; plain
// texts of an older file are still read. A sealed text that cannot be opened (its key is lost) is
// treated as absent: it reads as "nil" (the IP entry as the initial IP token) and is saved so.

#include <string>

#include "framework/Toolkit/PersistentDataHelper.h"
#include "framework/Toolkit/containers/VTDictionary.h"
#include "services/TokenType.h"

namespace vta {

using ServiceTokenDictionary = VTDictionary<TokenType, std::string>;

class ServicePersistentData : public PersistentDataHelper<ServicePersistentData> {
 public:
  static constexpr const char* NilToken = "nil";
  static constexpr const char* InitialIpTokenSetting = "services.initialIpToken";

  ServicePersistentData();

  const std::string& GetToken(TokenType kind) const;
  // Replaces the token and saves the whole record at once.
  void SetToken(TokenType kind, const std::string& text);

  // Serialization: the file holds the sealed texts.
  template <class V>
  void Fields(V& v) {
    v("_Tokens", m_StoredTokens);
  }
  void OnBeforeSerialize();
  void OnAfterDeserialize();

  static std::string InitialIpToken();

 private:
  ServiceTokenDictionary m_Tokens;        // plain, in memory
  ServiceTokenDictionary m_StoredTokens;  // sealed, as saved
};

}  // namespace vta
