/*
 * Works out the device's language and country and maps the language onto the platform's
 * enumeration. Language and Country take a non-empty setting first, then the parsed locale
 * environment, then a fixed default. SystemLanguage builds on both, so a setting changes its
 * result too. No result is kept between calls.
 */
#include "engine/device/system/Device.h"

#include <cctype>
#include <cstdlib>

#include "engine/io/Settings.h"

namespace engine {
namespace {
std::string EnvLocale() {
  // The order is the precedence. Unset, empty and plain C or POSIX values carry no language, so
  // the next variable is tried: LC_ALL=C with LANG=de_DE.UTF-8 gives "de_DE.UTF-8".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX" && std::string(v) != "C.UTF-8") return v;
  }
  return {};
}
}  // namespace

void Device::ParseLocale(const std::string& locale, std::string& language, std::string& country) {
  language.clear();
  country.clear();
  std::string base = locale.substr(0, locale.find_first_of(".@"));
  size_t sep = base.find_first_of("_-");
  // Without a separator sep is npos, so the whole base becomes the language and country stays
  // empty: "fr" gives "fr" and "".
  language = base.substr(0, sep);
  if (sep != std::string::npos) country = base.substr(sep + 1);
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string Device::Language() {
  if (auto s = Settings::GetRaw("device.language"); s && !s->empty()) return *s;
  std::string lang, country;
  ParseLocale(EnvLocale(), lang, country);
  return lang.empty() ? "en" : lang;
}

std::string Device::Country() {
  if (auto s = Settings::GetRaw("device.country"); s && !s->empty()) return *s;
  std::string lang, country;
  ParseLocale(EnvLocale(), lang, country);
  return country.empty() ? "US" : country;
}

engine::SystemLanguage Device::SystemLanguage() {
  using L = engine::SystemLanguage;
  static const struct {
    const char* code;
    L language;
  } kLanguages[] = {
      {"af", L::Afrikaans}, {"ar", L::Arabic},     {"eu", L::Basque},     {"be", L::Belarusian}, {"bg", L::Bulgarian},
      {"ca", L::Catalan},   {"cs", L::Czech},      {"da", L::Danish},     {"nl", L::Dutch},      {"en", L::English},
      {"et", L::Estonian},  {"fo", L::Faroese},    {"fi", L::Finnish},    {"fr", L::French},     {"de", L::German},
      {"el", L::Greek},     {"he", L::Hebrew},     {"iw", L::Hebrew},     {"hu", L::Hungarian},  {"is", L::Icelandic},
      {"id", L::Indonesian}, {"in", L::Indonesian}, {"it", L::Italian},   {"ja", L::Japanese},   {"ko", L::Korean},
      {"lv", L::Latvian},   {"lt", L::Lithuanian}, {"no", L::Norwegian},  {"nb", L::Norwegian},  {"pl", L::Polish},
      {"pt", L::Portuguese}, {"ro", L::Romanian},  {"ru", L::Russian},    {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian},
      {"sk", L::Slovak},    {"sl", L::Slovenian},  {"es", L::Spanish},    {"sv", L::Swedish},    {"th", L::Thai},
      {"tr", L::Turkish},   {"uk", L::Ukrainian},  {"vi", L::Vietnamese},
  };
  std::string code = Language();
  // Language returns a setting as it is written, so the code is folded here to match the
  // lower-case table: "DE" finds "de".
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (code == "zh") {
    // The country alone picks the script: zh_HK gives traditional, while a bare "zh" with no
    // country setting gets Country's default "US" and so simplified.
    const std::string country = Country();
    return country == "TW" || country == "HK" || country == "MO" ? L::ChineseTraditional : L::ChineseSimplified;
  }
  for (const auto& entry : kLanguages)
    if (code == entry.code) return entry.language;
  return L::Unknown;
}

}  // namespace engine
