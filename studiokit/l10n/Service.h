#pragma once
// A studio module's text service: reads the module's catalog once through the host, chooses the language
// (and country) the module started with, and keeps only that language's texts. A missing key gives no
// text, never the key itself. The one service lives from CreateInstance to DestroyInstance, across the
// module's scene changes.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "studiokit/l10n/Catalog.h"

namespace Tessant::StudioKit::Localization {

class Service {
 public:
  // Creates the service unless one exists (a second call does nothing). A language that is not two letters
  // gives the catalog's default; a country that is not two letters is ignored. When the catalog cannot be
  // read or built the error is logged and there is no service.
  static void CreateInstance(const std::string& startLanguage, const std::string& startCountry);
  static void CreateInstance(const std::string& startLanguage);
  // With the device's language.
  static void CreateInstance();
  static void DestroyInstance();
  static Service* Instance();
  static bool IsInstantiated() { return Instance() != nullptr; }

  // Raised after a language change replaced the text table.
  engine::Signal<> OnLanguageChanged;

  // The text of the key; none for an empty key or one the table lacks.
  std::optional<std::string> GetText(const std::string& key) const;
  // Re-reads the catalog and switches the table; without a country the texts are the default values.
  void ChangeLanguage(const std::string& language, const std::string& country);
  void ChangeLanguage(const std::string& language);
  bool IsLanguageRightToLeft() const;

  const std::string& CurrentLanguage() const { return currentLanguage; }
  const std::string& DefaultLanguage() const { return defaultLanguage; }
  const std::vector<std::string>& SupportedLanguages() const { return supportedLanguages; }

 private:
  Service() = default;
  void ChooseLanguage(const std::string& language);
  std::string RequestedLanguage(const std::string& language) const;
  std::map<std::string, std::string> BuildTable(const Catalog& catalog, const std::string& country) const;

  std::string currentLanguage;
  std::string defaultLanguage;
  std::vector<std::string> supportedLanguages;
  std::map<std::string, LanguageOptions> languageOrientations;
  std::map<std::string, std::string> content;
};

}  // namespace Tessant::StudioKit::Localization
