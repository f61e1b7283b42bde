#pragma once
// The dictionaries set on the AR modules: island -> resource name of its board in the camera service's
// resource bundle, and AR game -> the game's object template.

#include <string>

#include "appbase/model/ARGameType.h"
#include "appbase/model/IslandType.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace vta {

using ARGameEnvironmentDict = VTDictionary<IslandType, std::string>;
using ARGamesTemplateDict = VTDictionary<ARGameType, std::string>;

}  // namespace vta
