#pragma once
// SurpriseLand's game data, kept by the host per child: island -> claimed stars and star price. Written as
// {"keys": [island types], "values": [{"StarList": [...], "SurpriseStarCost": n}, ...]}.
// Entries are shared, so an island shows claims made after it was loaded.

#include <memory>
#include <string>

#include "appbase/model/IslandType.h"
#include "framework/Toolkit/containers/VTDictionary.h"
#include "surpriseland/SLIslandClaimedStars.h"

namespace vta {

class SLSaveData : public VTDictionary<IslandType, std::shared_ptr<SLIslandClaimedStars>> {
 public:
  // The record in `gameData`; null for empty text, text that is not a record, or a record whose lists do
  // not pair up (the reason is logged). Entries written as null become fresh ones.
  static std::shared_ptr<SLSaveData> Parse(const std::string& gameData);

  // Adds a fresh entry for each of Nature, City, Creative and Fantasy that is missing (never for Home).
  void AddMissingIslands();
  // The island's entry, made fresh when missing.
  SLIslandClaimedStars& Ensure(IslandType island);
  // The island's entry, or null.
  std::shared_ptr<SLIslandClaimedStars> Find(IslandType island) const;

  std::string ToJson() const;
};

}  // namespace vta
