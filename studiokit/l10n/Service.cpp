/*
 * Keeps one text service, whose table maps each key to its text for the current language and
 * country. Creation loads the catalog, copies the language settings, chooses a language and builds
 * the table. A language change loads the catalog again but keeps the default language, supported
 * languages and orientations from creation. Listeners are told only once the new table is in
 * place, because they read it through GetText.
 */
#include "studiokit/l10n/Service.h"
#include "studiokit/app/ModuleLog.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/device/system/Device.h"
#include "engine/util/TextCase.h"
#include "studiokit/l10n/Utils.h"

namespace Tessant::StudioKit::Localization {

namespace {
struct ServiceSlot {
  std::unique_ptr<Service> instance;
};
ServiceSlot& Slot() { return engine::EngineState<ServiceSlot>(); }

// An empty result tells BuildTable to use the default texts only.
std::string CountryOrNone(const std::string& country) {
  return Utils::MatchTwoLetterPattern(country) ? engine::TextCase::ToUpper(country) : std::string();
}
}  // namespace

Service* Service::Instance() { return Slot().instance.get(); }

void Service::CreateInstance(const std::string& startLanguage, const std::string& startCountry) {
  // An existing service is kept, and the arguments are then ignored.
  if (Slot().instance) return;
  try {
    const Catalog catalog = Utils::LoadCatalog();
    std::unique_ptr<Service> service(new Service());
    service->defaultLanguage = catalog.defaultLanguage;
    service->supportedLanguages = catalog.supportedLanguages;
    for (const LanguageOptions& options : catalog.languageOptions)
      if (!service->languageOrientations.emplace(options.language, options).second)
        throw std::runtime_error("the language options of \"" + options.language + "\" are in the catalog twice");
    // The order matters: choosing needs the default and supported languages set above, and
    // BuildTable reads the language chosen here.
    service->ChooseLanguage(service->RequestedLanguage(startLanguage));
    service->content = service->BuildTable(catalog, CountryOrNone(startCountry));
    // Stored only when complete. After an exception the slot stays empty and Instance() returns
    // null.
    Slot().instance = std::move(service);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Localization: the text service could not be created: ") + e.what());
  }
}

void Service::CreateInstance(const std::string& startLanguage) { CreateInstance(startLanguage, std::string()); }

void Service::CreateInstance() {
  // A system language that cannot be mapped is passed on as an empty code, which leads to the
  // catalog's default language.
  CreateInstance(Utils::ParseSystemLanguage(engine::Device::SystemLanguage()).value_or(std::string()));
}

// Pointers taken from Instance() earlier are invalid once this returns.
void Service::DestroyInstance() {
  Service* service = Instance();
  if (!service) return;
  service->OnLanguageChanged.DisconnectAll();
  service->supportedLanguages.clear();
  service->content.clear();
  Slot().instance.reset();
}

// No value means an empty or unknown key; a key whose text is empty still returns that empty
// string.
std::optional<std::string> Service::GetText(const std::string& key) const {
  if (key.empty()) return std::nullopt;
  auto found = content.find(key);
  if (found == content.end()) return std::nullopt;
  return found->second;
}

// The catalog is loaded before anything is touched, so a failed load changes nothing. Asking for
// the current language still rebuilds the table and tells the listeners, as the country may
// differ.
void Service::ChangeLanguage(const std::string& language, const std::string& country) {
  Catalog catalog;
  try {
    catalog = Utils::LoadCatalog();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Localization: the language was not changed: ") + e.what());
    return;
  }
  ChooseLanguage(RequestedLanguage(language));
  try {
    content = BuildTable(catalog, CountryOrNone(country));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Localization: the texts were not changed: ") + e.what());
    return;
  }
  if (OnLanguageChanged.Count() > 0) OnLanguageChanged();
}

void Service::ChangeLanguage(const std::string& language) { ChangeLanguage(language, std::string()); }

// A language without options counts as left to right.
bool Service::IsLanguageRightToLeft() const {
  auto found = languageOrientations.find(currentLanguage);
  return found != languageOrientations.end() && found->second.isRightToLeft;
}

std::string Service::RequestedLanguage(const std::string& language) const {
  return Utils::MatchTwoLetterPattern(language) ? engine::TextCase::ToLower(language) : defaultLanguage;
}

// With "de" current and "en" as default, asking for an unsupported "fr" logs that and switches to
// "en". If "en" was already current, only the first message is logged.
void Service::ChooseLanguage(const std::string& language) {
  if (language == currentLanguage) return;
  if (std::find(supportedLanguages.begin(), supportedLanguages.end(), language) != supportedLanguages.end()) {
    currentLanguage = language;
    StudioKit::ModuleLog::Info(Message::Format(Message::LanguageSet, language));
    return;
  }
  StudioKit::ModuleLog::Info(Message::Format(Message::LanguageNotSupported, language));
  if (currentLanguage == defaultLanguage) return;
  currentLanguage = defaultLanguage;
  StudioKit::ModuleLog::Info(Message::Format(Message::DefaultLanguageSet, defaultLanguage));
}

std::map<std::string, std::string> Service::BuildTable(const Catalog& catalog, const std::string& country) const {
  std::map<std::string, std::string> table;
  for (const Entry& entry : catalog.entries) {
    auto localization = std::find_if(entry.localizations.begin(), entry.localizations.end(),
                                     [&](const Localization& l) { return l.language == currentLanguage; });
    // An entry without a text in the current language is left out rather than filled from the
    // default language, so GetText has no value for it.
    if (localization == entry.localizations.end()) continue;
    std::string value = localization->defaultValue;
    if (!country.empty()) {
      auto variant = std::find_if(localization->variants.begin(), localization->variants.end(),
                                  [&](const Variant& v) { return v.country == country; });
      // With the default "Hello" and a "GB" variant "Hi", country "GB" gives "Hi" and "US" gives
      // "Hello".
      if (variant != localization->variants.end()) value = variant->value;
    }
    // emplace refuses a key that is already there. Throwing leaves the caller's table as it was,
    // since the result is assigned only on return.
    if (!table.emplace(entry.textKey, std::move(value)).second)
      throw std::runtime_error("the text key \"" + entry.textKey + "\" is in the catalog twice");
  }
  return table;
}

}  // namespace Tessant::StudioKit::Localization
