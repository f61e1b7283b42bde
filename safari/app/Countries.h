#pragma once
// The country table the host ships as the text resource "Countries": {"entries":[{"name","code","id"}]}.

#include <optional>
#include <string>
#include <vector>

namespace Tessant::PellowMiniSafari {

struct CountriesEntry {
  std::string name;
  // Two-letter code, used unchanged.
  std::string code;
  // Numeric id as the host may send it.
  std::string id;

  const std::string& Name() const { return name; }
  const std::string& Code() const { return code; }
  const std::string& Id() const { return id; }
};

class Countries {
 public:
  std::vector<CountriesEntry> entries;

  // Throws engine::JsonError when the text is not JSON.
  static Countries FromJson(const std::string& text);

  // None unless `id` is all digits; else the first entry whose id equals it exactly.
  const CountriesEntry* GetCountryById(const std::string& id) const;
  // None unless `code` is two letters; else the first entry whose code equals it exactly.
  const CountriesEntry* GetCountryByCode(const std::string& code) const;
};

}  // namespace Tessant::PellowMiniSafari
