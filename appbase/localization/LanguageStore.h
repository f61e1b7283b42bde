#pragma once
// The language choice: a plain store (id 5 on the app dispatcher) without state of its own. At start-up the
// language manager asks it to pick the supported language that best matches the device's language and
// country; the choice is made anew at every start and is not stored.

#include <optional>
#include <string>
#include <vector>

#include "framework/App/VTDispatcher.h"
#include "framework/App/VTStoreType.h"
#include "framework/Flux/FluxBaseStore.h"

namespace vta {

class Locale;

class LanguageStore : public Flux::FluxBaseStore<LanguageStore> {
 public:
  int FluxStoreID() const override { return static_cast<int>(VTStoreType::LanguageStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }
  // VTLocaleChange -> UpdateLanguageForLocale.
  void OnDispatch(Flux::ActionPtr action) override;

  // Makes the best match of the device's language and country current (ChooseLanguage).
  void RefreshLanguage();
  // Makes the first supported code equal to the locale's text ("pt-BR") current, else the first that begins
  // with its language code; otherwise nothing changes.
  void UpdateLanguageForLocale(const Locale& locale);

  // The code chosen for a device, walking `supported` in order: the first equal to language "-" COUNTRY
  // (ignoring case), else the first equal to the language (ignoring case), else the first that begins with
  // the language, else "en".
  static std::string ChooseLanguage(const std::vector<std::string>& supported, const std::string& deviceLanguage,
                                    const std::string& deviceCountry);
  // The code UpdateLanguageForLocale makes current, or none.
  static std::optional<std::string> MatchLocale(const std::vector<std::string>& supported, const Locale& locale);

 protected:
  friend class Flux::FluxBaseStore<LanguageStore>;
  LanguageStore() = default;
};

}  // namespace vta
