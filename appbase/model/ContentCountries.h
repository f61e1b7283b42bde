#pragma once
// The country table shipped with the app: the account's country id, its name, whether it is reached by SMS,
// and its ISO code.

#include <string>
#include <vector>

namespace vta {

struct ContentCountry {
  std::string Id;
  std::string Name;
  bool Sms = false;
  std::string Iso;

  template <class V>
  void Fields(V& v) {
    v("Id", Id);
    v("Name", Name);
    v("Sms", Sms);
    v("Iso", Iso);
  }
};

class ContentCountries {
 public:
  std::vector<ContentCountry> Countries;

  // The ISO code of the row whose Id is `code`; failing that, of the row whose Iso is `code` lower-cased;
  // empty text when neither exists.
  std::string GetCountryCode(const std::string& code) const;
  // The Iso of the row with that Id; empty text when none.
  std::string GetCountryCodeById(const std::string& id) const;
  // The Id of the row with that Iso; empty text when none.
  std::string GetCountryIdByCode(const std::string& iso) const;

  template <class V>
  void Fields(V& v) {
    v("Countries", Countries);
  }
};

}  // namespace vta
