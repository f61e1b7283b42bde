#pragma once
// An island became the current one in SurpriseLand. Analytics store [8].

#include "appbase/model/IslandType.h"
#include "framework/App/VTActions.h"

namespace vta {

class SLTrackIsland : public VTAction {
 public:
  SLTrackIsland() = default;
  explicit SLTrackIsland(vta::IslandType islandType) : IslandType(islandType) {}
  vta::IslandType IslandType = vta::IslandType::Home;
};

}  // namespace vta
