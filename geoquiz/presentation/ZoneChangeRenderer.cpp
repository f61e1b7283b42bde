/*
 * Reacts to a continent change during the game by writing the continent's localized name into the
 * banner and starting a coroutine that shows it for SHOW_TIME seconds. The m_Showing flag ties the
 * two together: it is set while the banner is up, and Refresh then ignores further changes instead
 * of queuing them.
 */
#include "geoquiz/presentation/ZoneChangeRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "geoquiz/PlanetActions.h"

namespace vta::Planet {

const char* ZoneChangeRenderer::ContinentKey(Continents continent) {
  switch (continent) {
    case Continents::EU: return "PLANET_CONTINENT_EU";
    case Continents::AS: return "PLANET_CONTINENT_AS";
    case Continents::NA: return "PLANET_CONTINENT_NA";
    case Continents::AF: return "PLANET_CONTINENT_AF";
    case Continents::OC: return "PLANET_CONTINENT_OC";
    case Continents::SA: return "PLANET_CONTINENT_SA";
    case Continents::ALL: return "PLANET_CONTINENT_ALL";
  }
  // Reached only by a value outside the enumerators, which is treated like ALL.
  return "PLANET_CONTINENT_ALL";
}

void ZoneChangeRenderer::Refresh(Flux::EventPtr refreshEvent) {
  auto change = Flux::As<PlanetChangedContinent>(refreshEvent);
  if (!change || !change->InGame || m_Showing) return;
  auto& host = VTExternal::VTExternalInterface::Instance();
  // GetLocalizedString is a callable that may be unset; the banner then appears with empty text.
  const std::string text = host.GetLocalizedString
                               ? host.GetLocalizedString(ContinentKey(change->Continent),
                                                         PlanetStore::Instance()->AppContextData().LanguageCode)
                               : std::string();
  if (m_ZoneText) m_ZoneText->text = text;
  if (m_ZoneTextShadow) m_ZoneTextShadow->text = text;
  StartCoroutine(ShowZoneChange());
}

engine::Routine ZoneChangeRenderer::ShowZoneChange() {
  m_Showing = true;
  if (m_Container) m_Container->SetActive(true);
  // The store is checked first because Instance is needed only for the sound; the banner runs its
  // course without it.
  if (PlanetStore::InstanceExists()) PlanetStore::Instance()->PlayAudioEffect(m_NewZoneClip, 0.75f);
  co_yield engine::WaitForSeconds{SHOW_TIME};
  if (m_Container) m_Container->SetActive(false);
  m_Showing = false;
}

}  // namespace vta::Planet
