/*
 * Parses the JSON country table into a list of entries and finds an entry by numeric id or
 * two-letter code. Both lookups scan the list and return a pointer into it, so a result must not
 * be kept once the list changes or is gone.
 */
#include "safari/app/Countries.h"

#include "engine/io/Json.h"
#include "safari/app/Utils.h"

namespace Tessant::PellowMiniSafari {

Countries Countries::FromJson(const std::string& text) {
  const engine::JsonNode root = engine::JsonNode::Parse(text);
  Countries countries;
  const engine::JsonNode entries = root["entries"];
  // When "entries" is not an array the loop never runs and the table stays empty.
  for (size_t i = 0; entries.IsArray() && i < entries.Size(); ++i) {
    const engine::JsonNode e = entries.At(i);
    CountriesEntry entry;
    // A field that is not a string stays empty, but its entry is kept.
    if (e["name"].IsString()) entry.name = e["name"].AsString();
    if (e["code"].IsString()) entry.code = e["code"].AsString();
    if (e["id"].IsString()) entry.id = e["id"].AsString();
    countries.entries.push_back(std::move(entry));
  }
  return countries;
}

const CountriesEntry* Countries::GetCountryById(const std::string& id) const {
  if (!Utils::MatchOnlyDigitsPattern(id)) return nullptr;
  for (const CountriesEntry& entry : entries)
    if (entry.id == id) return &entry;
  return nullptr;
}

const CountriesEntry* Countries::GetCountryByCode(const std::string& code) const {
  // The pattern accepts either case but the comparison does not fold it: "it" passes here and
  // still misses an entry stored as "IT".
  if (!Utils::MatchTwoLetterPattern(code)) return nullptr;
  for (const CountriesEntry& entry : entries)
    if (entry.code == code) return &entry;
  return nullptr;
}

}  // namespace Tessant::PellowMiniSafari
