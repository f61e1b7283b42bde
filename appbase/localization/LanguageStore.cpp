/*
 * Picks a supported language code from the device's settings or from an account's locale and hands
 * it to the language manager. The two static functions only compare texts. RefreshLanguage and
 * UpdateLanguageForLocale feed them the manager's list and pass on the result, and do nothing
 * while there is no manager.
 */
#include "appbase/localization/LanguageStore.h"

#include "appbase/DeviceUtils.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/util/TextCase.h"
#include "framework/App/VTActions.h"
#include "appbase/localization/Locale.h"

namespace vta {
namespace {

std::string Lower(const std::string& s) { return engine::TextCase::ToLower(s); }

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void LanguageStore::OnDispatch(Flux::ActionPtr action) {
  if (auto change = Flux::As<VTLocaleChange>(action)) {
    if (change->Locale) UpdateLanguageForLocale(*change->Locale);
  }
}

// Each rule walks the whole list before the next one is tried, so a better match late in the list
// wins: "pt" and "BR" with {"pt", "pt-BR"} gives "pt-BR". With {"en", "zh-CN"}, "zh" and "HK" fall
// through to the prefix rule and give "zh-CN". The code is returned as the list spells it.
std::string LanguageStore::ChooseLanguage(const std::vector<std::string>& supported, const std::string& deviceLanguage,
                                          const std::string& deviceCountry) {
  const std::string pair = Lower(deviceLanguage + "-" + engine::TextCase::ToUpper(deviceCountry));
  const std::string language = Lower(deviceLanguage);
  for (const auto& code : supported)
    if (Lower(code) == pair) return code;
  for (const auto& code : supported)
    if (Lower(code) == language) return code;
  // Every code begins with an empty language: a device that reports none gets English, not the first code.
  if (!deviceLanguage.empty())
    for (const auto& code : supported)
      if (StartsWith(code, deviceLanguage)) return code;
  return "en";
}

std::optional<std::string> LanguageStore::MatchLocale(const std::vector<std::string>& supported, const Locale& locale) {
  const std::string text = locale.ToString();
  for (const auto& code : supported)
    if (code == text) return code;
  for (const auto& code : supported)
    if (StartsWith(code, locale.LanguageCode())) return code;
  return std::nullopt;
}

// ChooseLanguage always yields a code, "en" even for an empty list, so the manager applies a
// language on every call.
void LanguageStore::RefreshLanguage() {
  VTLanguageManager* manager = VTLanguageManager::Instance();
  if (!manager) return;
  const std::string chosen =
      ChooseLanguage(manager->GetSupportedLanguages(), DeviceUtils::GetLanguageCode(), DeviceUtils::GetCountryCode());
  manager->ChangeLanguage(chosen);
}

void LanguageStore::UpdateLanguageForLocale(const Locale& locale) {
  VTLanguageManager* manager = VTLanguageManager::Instance();
  if (!manager) return;
  if (auto code = MatchLocale(manager->GetSupportedLanguages(), locale)) manager->ChangeLanguage(*code);
}

}  // namespace vta
