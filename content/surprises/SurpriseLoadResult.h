#pragma once
// A surprise loaded for display: its facts, its model (taken out of the model bundle, which is unloaded
// afterwards), its picture for a 2D surprise and, when asked for, the models of its AR-game assets.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appbase/model/ARGameType.h"
#include "appbase/model/IslandType.h"

namespace engine {
class Sprite;
}

namespace vta {

// An asset taken out of a bundle: it stays readable after the bundle is unloaded.
struct SurpriseAsset {
  std::string Name;
  std::string Type;
  std::vector<uint8_t> Data;
};

class SurpriseLoadResult {
 public:
  int SurpriseID = 0;
  bool Is2D = false;
  ARGameType GameType = ARGameType::Unknown;
  vta::IslandType IslandType = vta::IslandType::Home;
  std::optional<std::string> GameParams;
  // The surprise's model; none for a 2D surprise or when the bundle had no asset of that name.
  std::shared_ptr<SurpriseAsset> SurpriseTemplate;
  // 2D surprises only.
  std::shared_ptr<engine::Sprite> Thumbnail;
  // Game asset id -> model; none when the game assets were not loaded (or the surprise has none).
  std::optional<std::map<int, std::shared_ptr<SurpriseAsset>>> GameTemplateList;
};

}  // namespace vta
