#pragma once
// Sets the font and the writing direction of the quiz's texts for the child's language.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "framework/Toolkit/containers/VTDictionary.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class Text;
}

namespace vta::Planet {

// Lower-case language code -> the font of the text renderer.
using VTTextElementFontsDict = VTDictionary<std::string, std::string>;

class PlanetFontHandler : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  // Set in the scene.
  std::vector<engine::Ref<engine::Text>> m_TextToChange;
  VTTextElementFontsDict m_FontHub;

  void Refresh(Flux::EventPtr refreshEvent) override;
  // The language's font on every text; right to left for Hebrew and Arabic. A language the table does not
  // know keeps the scene's fonts and direction.
  void CheckSupportedLangague();
};

}  // namespace vta::Planet
