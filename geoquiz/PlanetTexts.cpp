/*
 * Looks a key up through the host's hook, passing the language of the store's context, or an empty
 * one while no store exists.
 */
#include "geoquiz/PlanetTexts.h"

#include "framework/VTExternal/VTExternalInterface.h"
#include "geoquiz/PlanetStore.h"

namespace vta::Planet {

std::string Localized(const std::string& key) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.GetLocalizedString) return {};
  const std::string language =
      PlanetStore::InstanceExists() ? PlanetStore::Instance()->AppContextData().LanguageCode : std::string();
  return host.GetLocalizedString(key, language);
}

}  // namespace vta::Planet
