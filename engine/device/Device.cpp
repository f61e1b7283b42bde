/*
 * Finds the user's language and country. A non-empty setting wins; otherwise both come from the
 * same locale environment variable, split by ParseLocale.
 */
#include "engine/device/Device.h"

#include <cctype>
#include <cstdlib>

#include "engine/io/Settings.h"

namespace engine {
namespace {
std::string EnvLocale() {
  // The first variable that names a real locale wins; "C", "POSIX" and "C.UTF-8" carry no
  // language, so the search goes on past them.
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
  // "de_de.UTF-8@euro" is cut to "de_de", then gives "de" and "DE". Without a separator the whole
  // base is the language and the country stays empty.
  std::string base = locale.substr(0, locale.find_first_of(".@"));
  size_t sep = base.find_first_of("_-");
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

}  // namespace engine
