/*
 * Keeps the plain tokens in memory and converts the table only around serialization: a save seals
 * a copy of it, a load opens the entries one by one over the start values.
 */
#include "services/ServicePersistentData.h"

#include "engine/io/Settings.h"
#include "services/ProtectedStorage.h"

namespace vta {

ServicePersistentData::ServicePersistentData() {
  for (int k = static_cast<int>(TokenType::NONE); k <= static_cast<int>(TokenType::PUSH); ++k)
    m_Tokens[static_cast<TokenType>(k)] = NilToken;
  // Must follow the loop, which has just set this entry to "nil" as well.
  m_Tokens[TokenType::IP] = InitialIpToken();
}

std::string ServicePersistentData::InitialIpToken() {
  std::string token = engine::Settings::GetString(InitialIpTokenSetting);
  return token.empty() ? std::string(NilToken) : token;
}

const std::string& ServicePersistentData::GetToken(TokenType kind) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string nil = NilToken;
  auto it = m_Tokens.find(kind);
  return it == m_Tokens.end() ? nil : it->second;
}

void ServicePersistentData::SetToken(TokenType kind, const std::string& text) {
  m_Tokens[kind] = text;
  Save();
}

void ServicePersistentData::OnBeforeSerialize() {
  ServiceTokenDictionary sealed;
  for (const auto& [kind, text] : m_Tokens) sealed[kind] = ProtectedStorage::Protect(text);
  m_StoredTokens = std::move(sealed);
}

void ServicePersistentData::OnAfterDeserialize() {
  // Kinds that the file does not hold keep the value they had before the load.
  for (const auto& [kind, stored] : m_StoredTokens) {
    auto plain = ProtectedStorage::Unprotect(stored);
    // A token that cannot be opened (its key is lost) is absent: the start value, renewed by the server.
    m_Tokens[kind] = plain ? *plain : kind == TokenType::IP ? InitialIpToken() : std::string(NilToken);
  }
}

}  // namespace vta
