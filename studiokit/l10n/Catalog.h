#pragma once
// A studio module's text catalog, the JSON text resource "Catalog": text keys with a text per language and
// optional texts per country.

#include <string>
#include <vector>

#include "engine/io/Json.h"

namespace Tessant::StudioKit::Localization {

struct Variant {
  std::string country;
  std::string value;
  VTA_FIELDS(country, value)
};

struct Localization {
  std::string language;
  std::string defaultValue;
  std::vector<Variant> variants;
  VTA_FIELDS(language, defaultValue, variants)
};

struct Entry {
  std::string textKey;
  std::vector<Localization> localizations;
  VTA_FIELDS(textKey, localizations)
};

struct LanguageOptions {
  std::string language;
  bool isRightToLeft = false;
  VTA_FIELDS(language, isRightToLeft)
};

struct Catalog {
  std::string defaultLanguage;
  std::vector<std::string> supportedLanguages;
  std::vector<LanguageOptions> languageOptions;
  std::vector<std::string> languageOrientations;
  std::vector<Entry> entries;
  VTA_FIELDS(defaultLanguage, supportedLanguages, languageOptions, languageOrientations, entries)

  // Lower-cases the languages (not those of the options) and upper-cases the countries.
  void Normalize();
  // For authoring: what breaks the rules of a well-formed catalog, one message per fault; empty when it is
  // well formed. The running module never calls it.
  std::vector<std::string> Check() const;
};

// The resource name, the pattern of language and country codes, and the texts of the log and of the check.
struct FilePath {
  static constexpr const char* Catalog = "Catalog";
};
struct Pattern {
  static constexpr const char* TwoLetter = "^[a-zA-Z]{2}$";
};
struct Message {
  static constexpr const char* CatalogNotFound = "Localization Catalog file not found at path: {0}.";
  static constexpr const char* LanguageSet = "Language [{0}] set.";
  static constexpr const char* LanguageNotSupported = "Language [{0}] not supported.";
  static constexpr const char* DefaultLanguageSet = "Default Language [{0}] set.";
  static constexpr const char* SpriteNotFound = "Sprite not found at path: {0}.";
  static constexpr const char* AudioClipNotFound = "Audio Clip not found at path: {0}.";
  static constexpr const char* NotTwoLetters = "The code [{0}] is not two letters.";
  static constexpr const char* DefaultNotSupported = "The default language [{0}] is not supported.";
  static constexpr const char* LanguageTwice = "The language [{0}] is listed twice.";
  static constexpr const char* EmptyKey = "An entry has no text key.";
  static constexpr const char* KeyTwice = "The text key [{0}] is used twice.";
  static constexpr const char* LocalizationCount = "The text key [{0}] needs one localization per supported language.";
  static constexpr const char* EmptyDefaultValue = "The text key [{0}] has an empty default value.";
  static constexpr const char* EmptyVariant = "The text key [{0}] has an empty variant.";
  static constexpr const char* NoLanguageOptions = "The language [{0}] has no language options.";

  // The text with its "{0}" replaced by `value`.
  static std::string Format(const char* text, const std::string& value);
};

// The catalog's authoring export: "Catalog.csv" with ";" between the fields, one line per text
// (key, language, country or empty, text).
struct SaveCSV {
  static constexpr const char* FileName = "Catalog.csv";
  static constexpr const char* Delimiter = ";";
  static std::string Export(const Catalog& catalog);
};

}  // namespace Tessant::StudioKit::Localization
