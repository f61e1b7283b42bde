#pragma once
// The shipped list of content modules, in registration order, with the play room's own descriptor and the
// country table. Read from "Content/ContentDatabase.json" in the shipped data:
//
//   {"_PlayRoomInfo": {...}, "_Database": [{"_ContentID": 5, "_ContentType": 5, ...}], "Countries": [...]}

#include <optional>
#include <string>
#include <vector>

#include "appbase/model/ContentCountries.h"
#include "appbase/model/StaticContentInfo.h"

namespace vta {

class StaticContentDatabase {
 public:
  static constexpr const char* ResourcePath = "Content/ContentDatabase.json";

  std::vector<StaticContentInfo> m_Database;

  template <class V>
  void Fields(V& v) {
    v("_Database", m_Database);
  }
};

// Everything the content manager's template is set up with.
struct ContentDescriptors {
  StaticContentInfo PlayRoomInfo;
  StaticContentDatabase ContentDB;
  ContentCountries CountryList;

  // From a descriptor document; throws std::runtime_error saying why when it is not one.
  static ContentDescriptors FromJson(const std::string& text);
  // From the shipped data; nullopt (with an error logged) when the file is missing or malformed.
  static std::optional<ContentDescriptors> LoadShipped();
};

}  // namespace vta
