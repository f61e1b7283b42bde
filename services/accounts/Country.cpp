/*
 * Reads the server's country list leniently and orders countries by lower-cased name. A broken
 * outer structure yields an empty list, while a bad field only costs that field.
 */
#include "services/accounts/Country.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/util/TextCase.h"

namespace vta {

// Names differing only in case compare as 0, so neither sorts before the other.
int Country::Compare(const Country& a, const Country& b) {
  const std::string x = engine::TextCase::ToLower(a.Name);
  const std::string y = engine::TextCase::ToLower(b.Name);
  return x < y ? -1 : (y < x ? 1 : 0);
}

bool Country::operator<(const Country& other) const { return Compare(*this, other) < 0; }

std::vector<Country> CountryParser::Parse(const std::string& json) {
  Json = json;
  // The parser can be reused; without this a second call would append to the first list.
  Result.clear();
  // The false argument makes bad input a discarded value instead of an exception.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    engine::Log::Warning("[CountryParser] The country list is not JSON");
    return Result;
  }
  auto result = root.find("result");
  if (result == root.end() || !result->is_object()) return Result;
  auto countries = result->find("countries");
  if (countries == result->end() || !countries->is_array()) return Result;
  for (const auto& entry : *countries) {
    if (!entry.is_object()) continue;
    Country country;
    // A field of the wrong type keeps its default: an id sent as "12" leaves CountryID 0, and the
    // country is still added.
    if (auto id = entry.find("id"); id != entry.end() && id->is_number_integer()) country.CountryID = id->get<int>();
    if (auto name = entry.find("name"); name != entry.end() && name->is_string()) country.Name = name->get<std::string>();
    if (auto sms = entry.find("sms"); sms != entry.end() && sms->is_boolean()) country.SMS = sms->get<bool>();
    Result.push_back(std::move(country));
  }
  return Result;
}

}  // namespace vta
