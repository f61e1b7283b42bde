#pragma once
// The language and country of an account, written as the language code, "-" and the upper-case country
// code ("en-US"). Saved inside the user record as {"_LanguageCode": ..., "_CountryCode": ...}.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/io/Json.h"

namespace vta {

// A culture as the app knows it: a specific culture name ("pt-BR") and its two-letter ISO language.
// The invariant culture has empty texts.
struct CultureInfo {
  std::string Name;
  std::string TwoLetterISOLanguageName;

  bool IsInvariant() const { return Name.empty(); }
  bool operator==(const CultureInfo&) const = default;

  // The specific culture of exactly this name (letter case ignored), if the app knows it.
  static std::optional<CultureInfo> Find(const std::string& name);
  // The first known specific culture of a two-letter language (letter case ignored); the list holds each
  // language's main culture first ("en" gives "en-US", "pt" gives "pt-BR").
  static std::optional<CultureInfo> FirstForLanguage(const std::string& twoLetterLanguage);
  static CultureInfo Invariant() { return {}; }
};

class Locale {
 public:
  Locale() = default;
  // Splits at the first "-": the language is the first part unchanged, the country the second part
  // lower-cased. A text without "-" is taken as a bare language code with an empty country.
  explicit Locale(const std::string& localeStr);
  Locale(std::string languageCode, std::string countryCode);

  const std::string& LanguageCode() const { return m_LanguageCode; }
  const std::string& CountryCode() const { return m_CountryCode; }
  void SetLanguageCode(const std::string& code);
  void SetCountryCode(const std::string& code);

  // Language, "-", country in upper case.
  std::string ToString() const;

  // The cached culture; else the culture named by ToString(); when no such culture is known, the first
  // specific culture of the language; else the invariant culture. The result is cached until a code
  // changes.
  const CultureInfo& GetCulture() const;

  // Exact comparison of both codes.
  bool Equals(const Locale& other) const;
  bool operator==(const Locale& other) const { return Equals(other); }
  // Sum of the two codes' hashes.
  size_t GetHashCode() const;

  template <class V>
  void Fields(V& v) {
    v("_LanguageCode", m_LanguageCode);
    v("_CountryCode", m_CountryCode);
  }
  void OnAfterDeserialize() { m_Culture.reset(); }

 private:
  std::string m_LanguageCode;
  std::string m_CountryCode;
  mutable std::optional<CultureInfo> m_Culture;
};

// The current account's locale, for what lies below the accounts (the letter case of a text, the language
// of a link): null while no account is current. The accounts name the function that finds it.
using AccountLocaleSource = const Locale* (*)();
const Locale* CurrentAccountLocale();
void SetAccountLocaleSource(AccountLocaleSource source);

}  // namespace vta

template <>
struct std::hash<vta::Locale> {
  size_t operator()(const vta::Locale& l) const { return l.GetHashCode(); }
};
