#pragma once
// The quiz's shipped data (data/Planet/): the quiz database of each language and the default one, the
// country table, the route and the flag pictures, which are drawn from their stripe descriptions.

#include <string>
#include <vector>

#include "geoquiz/PlanetFlagLoader.h"
#include "geoquiz/PlanetQuizDB.h"

namespace vta::Planet {

struct PlanetAssets {
  std::vector<LanguageDatabase> LanguageDbs;
  PlanetQuizDBPtr DefaultQuizDb;
  PlanetCountriesDB CountriesDB;
  PlanetDataContainer Route;
  std::vector<FlagPNG> Flags;

  // Reads everything from the app's resources; a missing or malformed file is logged and leaves its part
  // empty (an empty default database when the languages cannot be read).
  static PlanetAssets Load();
  // Draws the flags of a flag description document.
  static std::vector<FlagPNG> DrawFlags(const std::string& json);
};

}  // namespace vta::Planet
