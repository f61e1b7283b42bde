/*
 * Fetches the localisation catalog through the host and turns language information into two-letter
 * codes. A load runs straight through from fetching to parsing to normalising, so callers receive
 * a finished Catalog or an exception. The other two helpers are independent of the catalog: one
 * checks the shape of a code, the other maps the engine's language enum to one.
 */
#include "studiokit/l10n/Utils.h"

#include <regex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace Tessant::StudioKit::Localization {

Catalog Utils::LoadCatalog() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  std::shared_ptr<std::string> text;
  // A host without a LoadResource callback leaves text null and so fails in the same way as a
  // missing resource.
  if (host.LoadResource) text = VTExternal::HostObjectAs<std::string>(host.LoadResource(FilePath::Catalog));
  if (!text) {
    const std::string message = Message::Format(Message::CatalogNotFound, FilePath::Catalog);
    engine::Log::Error(message);
    throw std::runtime_error(message);
  }
  Catalog catalog = engine::JsonUtility::FromJson<Catalog>(*text);
  text.reset();  // the resource goes back as soon as it is parsed
  catalog.Normalize();
  return catalog;
}

bool Utils::MatchTwoLetterPattern(const std::string& text) {
  // Static, so the pattern is compiled on the first call and reused afterwards.
  static const std::regex twoLetter(Pattern::TwoLetter);
  return !text.empty() && std::regex_match(text, twoLetter);
}

std::optional<std::string> Utils::ParseSystemLanguage(engine::SystemLanguage systemLanguage) {
  using L = engine::SystemLanguage;
  switch (systemLanguage) {
    case L::Afrikaans: return "af";
    case L::Arabic: return "ar";
    case L::Basque: return "eu";
    case L::Belarusian: return "be";
    case L::Bulgarian: return "bg";
    case L::Catalan: return "ca";
    // The three Chinese values share one code, so the script is lost here.
    case L::Chinese:
    case L::ChineseSimplified:
    case L::ChineseTraditional: return "zh";
    case L::Czech: return "cs";
    case L::Danish: return "da";
    case L::Dutch: return "nl";
    case L::English: return "en";
    case L::Estonian: return "et";
    case L::Faroese: return "fo";
    case L::Finnish: return "fi";
    case L::French: return "fr";
    case L::German: return "de";
    case L::Greek: return "el";
    case L::Hebrew: return "he";
    case L::Hungarian: return "hu";
    case L::Icelandic: return "is";
    case L::Indonesian: return "id";
    case L::Italian: return "it";
    case L::Japanese: return "ja";
    case L::Korean: return "ko";
    case L::Latvian: return "lv";
    case L::Lithuanian: return "lt";
    case L::Norwegian: return "no";
    case L::Polish: return "pl";
    case L::Portuguese: return "pt";
    case L::Romanian: return "ro";
    case L::Russian: return "ru";
    case L::SerboCroatian: return "sr";
    case L::Slovak: return "sk";
    case L::Slovenian: return "sl";
    case L::Spanish: return "es";
    case L::Swedish: return "sv";
    case L::Thai: return "th";
    case L::Turkish: return "tr";
    case L::Ukrainian: return "uk";
    case L::Vietnamese: return "vi";
    // Unknown is listed instead of a default label, which lets compilers warn when an enum value
    // has no case.
    case L::Unknown: break;
  }
  return std::nullopt;
}

}  // namespace Tessant::StudioKit::Localization
