#pragma once
// Facts about the device, from the settings and the environment.

#include <string>

#include "engine/device/system/SystemLanguage.h"

namespace engine {

class Device {
 public:
  // Two-letter language code: setting "device.language", else the locale environment (LC_ALL,
  // LC_MESSAGES, LANG: "he_IL.UTF-8" gives "he"), else "en".
  static std::string Language();
  // Two-letter country code: setting "device.country", else the locale environment, else "US".
  static std::string Country();
  // The language of Language() as the platform's value: Chinese is ChineseTraditional for the countries
  // TW, HK and MO and ChineseSimplified otherwise; a code the platform has no value for is Unknown.
  static engine::SystemLanguage SystemLanguage();
  // Parses a locale name such as "pt_BR.UTF-8" or "en-GB" into language and country ("" when absent).
  static void ParseLocale(const std::string& locale, std::string& language, std::string& country);
};

}  // namespace engine
