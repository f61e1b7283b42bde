/*
 * Prepares, checks and exports a text catalog held in memory. Normalize brings codes to one case,
 * which matters because languages and countries are compared exactly everywhere else. Check only
 * reads, and gathers its faults as finished messages instead of stopping at the first. Export
 * flattens the same entries into delimited lines, in catalog order.
 */
#include "studiokit/l10n/Catalog.h"

#include <algorithm>
#include <set>

#include "engine/util/TextCase.h"
#include "studiokit/l10n/Utils.h"

namespace Tessant::StudioKit::Localization {

// Replaces the first "{0}" only, and returns a text without one unchanged. "Language [{0}] set."
// with "en" gives "Language [en] set."
std::string Message::Format(const char* text, const std::string& value) {
  std::string out = text;
  const size_t at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, value);
  return out;
}

void Catalog::Normalize() {
  defaultLanguage = engine::TextCase::ToLower(defaultLanguage);
  for (std::string& language : supportedLanguages) language = engine::TextCase::ToLower(language);
  for (Entry& entry : entries)
    for (Localization& localization : entry.localizations) {
      localization.language = engine::TextCase::ToLower(localization.language);
      for (Variant& variant : localization.variants) variant.country = engine::TextCase::ToUpper(variant.country);
    }
}

// Comparisons are exact, so "EN" and "en" count as two languages unless Normalize ran first.
std::vector<std::string> Catalog::Check() const {
  std::vector<std::string> faults;
  auto twoLetters = [&](const std::string& code) {
    if (!Utils::MatchTwoLetterPattern(code)) faults.push_back(Message::Format(Message::NotTwoLetters, code));
  };
  twoLetters(defaultLanguage);
  std::set<std::string> supported;
  for (const std::string& language : supportedLanguages) {
    twoLetters(language);
    // insert() reports false in second when the language is already in the set.
    if (!supported.insert(language).second) faults.push_back(Message::Format(Message::LanguageTwice, language));
  }
  if (!supported.count(defaultLanguage)) faults.push_back(Message::Format(Message::DefaultNotSupported, defaultLanguage));
  std::set<std::string> keys;
  for (const Entry& entry : entries) {
    // An empty key is not put into the set, so several empty ones are each reported as empty and
    // not as used twice.
    if (entry.textKey.empty()) faults.push_back(Message::EmptyKey);
    else if (!keys.insert(entry.textKey).second) faults.push_back(Message::Format(Message::KeyTwice, entry.textKey));
    std::multiset<std::string> languages;
    for (const Localization& localization : entry.localizations) {
      twoLetters(localization.language);
      languages.insert(localization.language);
      if (localization.defaultValue.empty())
        faults.push_back(Message::Format(Message::EmptyDefaultValue, entry.textKey));
      for (const Variant& variant : localization.variants) {
        twoLetters(variant.country);
        if (variant.value.empty()) faults.push_back(Message::Format(Message::EmptyVariant, entry.textKey));
      }
    }
    // Both tests are needed. With "en" and "de" supported, an entry with "en" twice has the right
    // size but no "de", while one with "en", "de" and "fr" has each supported language once but
    // the wrong size.
    bool onePerLanguage = languages.size() == supported.size();
    for (const std::string& language : supported) onePerLanguage = onePerLanguage && languages.count(language) == 1;
    if (!onePerLanguage) faults.push_back(Message::Format(Message::LocalizationCount, entry.textKey));
  }
  // Runs over the set, not the list, so a language listed twice is reported here once at most.
  for (const std::string& language : supported) {
    const bool hasOptions = std::any_of(languageOptions.begin(), languageOptions.end(),
                                        [&](const LanguageOptions& o) { return o.language == language; });
    if (!hasOptions) faults.push_back(Message::Format(Message::NoLanguageOptions, language));
  }
  return faults;
}

std::string SaveCSV::Export(const Catalog& catalog) {
  std::string csv;
  auto line = [&](const std::string& key, const std::string& language, const std::string& country,
                  const std::string& text) { csv += key + Delimiter + language + Delimiter + country + Delimiter + text + "\n"; };
  for (const Entry& entry : catalog.entries)
    for (const Localization& localization : entry.localizations) {
      // The default text leaves the country field empty, as in "title;en;;Hello"; its variants
      // follow, as in "title;en;GB;Hi".
      line(entry.textKey, localization.language, "", localization.defaultValue);
      for (const Variant& variant : localization.variants)
        line(entry.textKey, localization.language, variant.country, variant.value);
    }
  return csv;
}

}  // namespace Tessant::StudioKit::Localization
