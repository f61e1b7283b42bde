/*
 * Turns locale texts into language and country codes and finds the matching culture in a fixed
 * list. A Locale keeps the country as given by its setters or two-part constructor, while ToString
 * upper-cases it for display and lookup. GetCulture searches from exact name to language to
 * invariant and caches the result, which the setters drop. The end of the code holds a
 * process-wide function pointer through which lower layers reach the current account's locale.
 */
#include "appbase/localization/Locale.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <functional>
#include <string_view>

namespace vta {
namespace {

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Specific cultures the app knows, grouped by language with each language's main culture first.
constexpr std::array<std::string_view, 96> kCultures = {
    "en-US", "en-GB", "en-AU", "en-CA", "en-IE", "en-IN", "en-NZ", "en-ZA", "en-SG",
    "ar-SA", "ar-AE", "ar-EG", "ar-JO", "ar-KW", "ar-LB", "ar-MA", "ar-QA",
    "zh-CN", "zh-SG", "zh-TW", "zh-HK",
    "fr-FR", "fr-BE", "fr-CA", "fr-CH", "fr-LU",
    "de-DE", "de-AT", "de-CH", "de-LU",
    "he-IL", "id-ID", "it-IT", "it-CH", "ko-KR", "pl-PL",
    "pt-BR", "pt-PT",
    "ru-RU", "ru-UA", "ru-KZ",
    "es-ES", "es-MX", "es-AR", "es-CL", "es-CO", "es-PE", "es-US", "es-VE",
    "tr-TR", "uk-UA", "cs-CZ", "sk-SK", "ro-RO", "ro-MD",
    "nl-NL", "nl-BE", "sv-SE", "sv-FI", "da-DK", "nb-NO", "fi-FI", "el-GR", "hu-HU",
    "bg-BG", "hr-HR", "sr-RS", "sl-SI", "et-EE", "lv-LV", "lt-LT", "is-IS",
    "ja-JP", "th-TH", "vi-VN", "ms-MY", "hi-IN", "bn-BD", "fa-IR", "ur-PK",
    "ca-ES", "eu-ES", "gl-ES", "sq-AL", "mk-MK", "ka-GE", "hy-AM", "az-AZ",
    "kk-KZ", "be-BY", "mt-MT", "ga-IE", "cy-GB", "af-ZA", "sw-KE", "fil-PH",
};

// "pt-BR" gives the language "pt"; "fil-PH" gives "fil", which has three letters in spite of the
// field's name.
CultureInfo Make(std::string_view name) {
  std::string n(name);
  return CultureInfo{n, n.substr(0, n.find('-'))};
}

}  // namespace

std::optional<CultureInfo> CultureInfo::Find(const std::string& name) {
  const std::string wanted = Lower(name);
  for (auto c : kCultures) {
    if (Lower(std::string(c)) == wanted) return Make(c);
  }
  return std::nullopt;
}

std::optional<CultureInfo> CultureInfo::FirstForLanguage(const std::string& twoLetterLanguage) {
  const std::string wanted = Lower(twoLetterLanguage);
  for (auto c : kCultures) {
    CultureInfo info = Make(c);
    // The size test leaves out three-letter languages, so "fil" finds nothing here, though Find
    // still knows "fil-PH". The first hit wins, which is why the order of kCultures matters.
    if (info.TwoLetterISOLanguageName.size() == 2 && info.TwoLetterISOLanguageName == wanted) return info;
  }
  return std::nullopt;
}

Locale::Locale(const std::string& localeStr) {
  const auto dash = localeStr.find('-');
  if (dash == std::string::npos) {
    m_LanguageCode = localeStr;
    return;
  }
  m_LanguageCode = localeStr.substr(0, dash);
  std::string rest = localeStr.substr(dash + 1);
  // Only the part up to a second "-" is kept: "en-US-POSIX" gives "en" and "us".
  m_CountryCode = Lower(rest.substr(0, rest.find('-')));
}

Locale::Locale(std::string languageCode, std::string countryCode)
    : m_LanguageCode(std::move(languageCode)), m_CountryCode(std::move(countryCode)) {}

void Locale::SetLanguageCode(const std::string& code) {
  // The cached culture belongs to the old codes, so each setter must drop it.
  m_LanguageCode = code;
  m_Culture.reset();
}

void Locale::SetCountryCode(const std::string& code) {
  m_CountryCode = code;
  m_Culture.reset();
}

std::string Locale::ToString() const { return m_LanguageCode + "-" + Upper(m_CountryCode); }

// "en-DE" is not in the list, so it falls back to "en-US"; a bare "pt" is looked up as "pt-" and
// ends at "pt-BR". The invariant result is cached too, so an unknown language is not searched
// again. The reference points into the cache: copy what you need before a code is set.
const CultureInfo& Locale::GetCulture() const {
  if (m_Culture) return *m_Culture;
  if (auto exact = CultureInfo::Find(ToString())) {
    m_Culture = *exact;
  } else if (auto byLanguage = CultureInfo::FirstForLanguage(m_LanguageCode)) {
    m_Culture = *byLanguage;
  } else {
    m_Culture = CultureInfo::Invariant();
  }
  return *m_Culture;
}

bool Locale::Equals(const Locale& other) const {
  return m_LanguageCode == other.m_LanguageCode && m_CountryCode == other.m_CountryCode;
}

size_t Locale::GetHashCode() const {
  // Uses the same two codes as Equals, so equal locales hash alike; the cached culture must stay
  // out of both.
  return std::hash<std::string>{}(m_LanguageCode) + std::hash<std::string>{}(m_CountryCode);
}

namespace {
std::atomic<AccountLocaleSource> g_AccountLocaleSource{nullptr};
}  // namespace

const Locale* CurrentAccountLocale() {
  // The pointer is read once, so the null test and the call use the same function even if another
  // thread replaces it in between. The acquire pairs with the release in SetAccountLocaleSource.
  AccountLocaleSource source = g_AccountLocaleSource.load(std::memory_order_acquire);
  return source ? source() : nullptr;
}

void SetAccountLocaleSource(AccountLocaleSource source) { g_AccountLocaleSource.store(source, std::memory_order_release); }

}  // namespace vta
