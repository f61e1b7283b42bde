#pragma once
// One island's entry of SurpriseLand's save data: the stars claimed there and the current star price of a
// surprise on it.

#include <vector>

#include "engine/io/Json.h"

namespace vta {

class SLIslandClaimedStars {
 public:
  static constexpr int InitialSurpriseStarCost = 50;

  // Ids of the island's claimed stars, in claim order.
  std::vector<int> StarList;
  // What the next star purchase on this island costs; only ever raised.
  int SurpriseStarCost = InitialSurpriseStarCost;

  VTA_FIELDS(StarList, SurpriseStarCost)
};

}  // namespace vta
