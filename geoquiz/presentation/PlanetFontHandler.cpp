/*
 * Waits for the quiz's initialize event, then applies the font and direction that belong to the
 * language code in the app's context data.
 */
#include "geoquiz/presentation/PlanetFontHandler.h"

#include "engine/ui/Text.h"
#include "engine/util/TextCase.h"
#include "geoquiz/PlanetActions.h"

namespace vta::Planet {

void PlanetFontHandler::Refresh(Flux::EventPtr refreshEvent) {
  if (Flux::Is<PlanetInitialize>(refreshEvent)) CheckSupportedLangague();
}

void PlanetFontHandler::CheckSupportedLangague() {
  // Lowered to match the table's keys, so "HE" finds "he".
  const std::string language = engine::TextCase::ToLower(PlanetStore::Instance()->AppContextData().LanguageCode);
  auto entry = m_FontHub.find(language);
  // An empty font name counts as an unknown language.
  if (entry == m_FontHub.end() || entry->second.empty()) return;
  for (auto& text : m_TextToChange)
    if (text) text->font = entry->second;
  if (language == "he" || language == "ar")
    for (auto& text : m_TextToChange)
      if (text) text->rightToLeft = true;
}

}  // namespace vta::Planet
