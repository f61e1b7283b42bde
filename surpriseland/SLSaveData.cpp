/*
 * Turns SurpriseLand's saved text into a record of claimed stars per island and back again. Parse
 * gives null when there is nothing usable, so the caller keeps its own record and fills the gaps
 * with AddMissingIslands. Later changes go through Ensure, whose reference leads into the shared
 * entry, so every holder of that entry sees them.
 */
#include "surpriseland/SLSaveData.h"

#include <exception>

#include "engine/core/Log.h"

namespace vta {

std::shared_ptr<SLSaveData> SLSaveData::Parse(const std::string& gameData) {
  if (gameData.find_first_not_of(" \t\r\n") == std::string::npos) return nullptr;
  auto data = std::make_shared<SLSaveData>();
  try {
    engine::JsonUtility::FromJsonOverwrite(gameData, *data);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[SLSaveData] The saved SurpriseLand data is unreadable: ") + e.what());
    return nullptr;
  }
  // Find gives null both for a missing island and for a null entry, so replacing null entries here
  // keeps Ensure and AddMissingIslands from adding a key that is already there.
  for (auto& [island, entry] : *data) {
    if (!entry) entry = std::make_shared<SLIslandClaimedStars>();
  }
  return data;
}

void SLSaveData::AddMissingIslands() {
  for (IslandType island : {IslandType::Nature, IslandType::City, IslandType::Creative, IslandType::Fantasy}) {
    if (!Find(island)) Add({island, std::make_shared<SLIslandClaimedStars>()});
  }
}

SLIslandClaimedStars& SLSaveData::Ensure(IslandType island) {
  std::shared_ptr<SLIslandClaimedStars> entry = Find(island);
  if (!entry) {
    entry = std::make_shared<SLIslandClaimedStars>();
    Add({island, entry});
  }
  return *entry;
}

std::shared_ptr<SLIslandClaimedStars> SLSaveData::Find(IslandType island) const {
  auto it = find(island);
  return it == end() ? nullptr : it->second;
}

std::string SLSaveData::ToJson() const { return engine::JsonUtility::ToJson(*this); }

}  // namespace vta
