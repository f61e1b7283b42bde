#pragma once
// A country of the server's country list, and the parser of that list ("result" -> "countries", each
// entry with "id", "name" and "sms"). Countries order by name, ignoring letter case.

#include <string>
#include <vector>

#include "services/IParse.h"

namespace vta {

class Country {
 public:
  int CountryID = 0;
  std::string Name;
  bool SMS = false;

  // Orders by Name, ignoring case (invariant culture).
  bool operator<(const Country& other) const;
  static int Compare(const Country& a, const Country& b);
};

class CountryParser : public IParse<std::vector<Country>> {
 public:
  // The countries of the answer; an answer without the list (or not JSON) gives an empty list.
  std::vector<Country> Parse(const std::string& json) override;
};

}  // namespace vta
