#pragma once
// Island -> resource name of its template in SurpriseLand's resource bundle; filled in the scene.

#include <string>

#include "appbase/model/IslandType.h"
#include "framework/Toolkit/containers/VTDictionary.h"

namespace vta {

class SLIslandStringDict : public VTDictionary<IslandType, std::string> {};

}  // namespace vta
