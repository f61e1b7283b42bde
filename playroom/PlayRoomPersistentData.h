#pragma once
// The play room's record of one child: where the camera last faced and the last content catalog accepted
// with its locale and country. Kept in the play room's save folder as "PersistentData<child id>.vta".

#include <memory>
#include <optional>
#include <string>

#include "content/manager/VTContentCatalog.h"
#include "framework/Toolkit/PersistentDataHelper.h"
#include "appbase/localization/Locale.h"

namespace vta {

class PlayRoomPersistentData : public PersistentDataHelper<PlayRoomPersistentData> {
 public:
  int LastNavigationIndex() const { return m_LastNavigationIndex; }
  void SetNavigationIndex(int index) { m_LastNavigationIndex = index; }

  // The cached catalog; parsed from the saved JSON (with Locale()) on first use. None when no catalog is
  // saved or the saved text does not parse (the error is logged and the text kept as it is).
  std::shared_ptr<VTContentCatalog> ContentCatalog();
  // The saved catalog's locale; none when it is empty.
  std::optional<vta::Locale> Locale() const;
  const std::string& CountryID() const { return m_CountryID; }
  const std::string& CatalogJson() const { return m_CatalogJson; }

  // Replaces the catalog with its text, locale and country; does not save.
  void SetCatalog(std::shared_ptr<VTContentCatalog> catalog, const std::string& json, const std::string& countryID);

  template <class V>
  void Fields(V& v) {
    v("_LastNavigationIndex", m_LastNavigationIndex);
    v("_CatalogJson", m_CatalogJson);
    v("_Locale", m_Locale);
    v("_CountryID", m_CountryID);
  }

  int m_LastNavigationIndex = 0;
  std::string m_CatalogJson;
  std::string m_Locale;
  std::string m_CountryID;

 private:
  std::shared_ptr<VTContentCatalog> m_Catalog;
};

}  // namespace vta
