#pragma once
// The content manager's saved record "ContentData" (folder "ContentManager"): the asset version of every
// installed module, the last version table the server sent and the content available per country.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appbase/model/ContentInfo.h"
#include "appbase/model/RemoteContent.h"
#include "framework/Toolkit/PersistentDataHelper.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace vta {

// ContentID -> record; each stored value holds only "_AssetVersion".
using InstalledContent = VTDictionary<int, std::shared_ptr<ContentInfo>>;

struct CountryAvailabilityList {
  std::vector<int> CountryAvailability;

  template <class V>
  void Fields(V& v) {
    v("CountryAvailability", CountryAvailability);
  }
};

// Country id (text) -> the content ids available there.
using CountryAvailabilityTable = VTDictionary<std::string, CountryAvailabilityList>;

class ContentPersistedData : public PersistentDataHelper<ContentPersistedData> {
 public:
  InstalledContent m_InstalledContent;
  std::optional<RemoteContent> m_RemoteContent;
  std::optional<CountryAvailabilityTable> m_CountryAvailabilityTable;

  template <class V>
  void Fields(V& v) {
    v("_InstalledContent", m_InstalledContent);
    v("_RemoteContent", m_RemoteContent);
    v("_CountryAvailabilityTable", m_CountryAvailabilityTable);
  }
};

}  // namespace vta
