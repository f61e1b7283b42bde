/*
 * Holds the last catalog both as saved text and as a parsed object, building the object from the
 * text only when it is first asked for.
 */
#include "playroom/PlayRoomPersistentData.h"

#include <exception>

#include "engine/core/Log.h"

namespace vta {

std::shared_ptr<VTContentCatalog> PlayRoomPersistentData::ContentCatalog() {
  if (m_Catalog) return m_Catalog;
  if (m_CatalogJson.empty()) return nullptr;
  try {
    m_Catalog = std::make_shared<VTContentCatalog>(m_CatalogJson, Locale().value_or(vta::Locale()));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[PlayRoomPersistentData] The saved catalog could not be read: ") + e.what());
    // m_Catalog stays null here, so the next call parses the text again.
    return nullptr;
  }
  return m_Catalog;
}

std::optional<vta::Locale> PlayRoomPersistentData::Locale() const {
  if (m_Locale.empty()) return std::nullopt;
  return vta::Locale(m_Locale);
}

void PlayRoomPersistentData::SetCatalog(std::shared_ptr<VTContentCatalog> catalog, const std::string& json,
                                        const std::string& countryID) {
  m_Catalog = std::move(catalog);
  m_CatalogJson = json;
  // Reads the member because the parameter was emptied by the move above; a null catalog clears
  // the locale.
  m_Locale = m_Catalog ? m_Catalog->Locale.ToString() : std::string();
  m_CountryID = countryID;
}

}  // namespace vta
