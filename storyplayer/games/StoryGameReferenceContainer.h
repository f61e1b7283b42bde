#pragma once
// The table from a mini-game's type to the object template of its root (a template path of the engine's
// template registry).

#include <string>
#include <vector>

#include "storyplayer/model/Story.h"

namespace vta {

class StoryGameReferenceContainer {
 public:
  struct StoryGameAssetReference {
    StoryGameType GameType = StoryGameType::Bucket;
    std::string GameAsset;
  };

  std::vector<StoryGameAssetReference> Games;

  // The template of the first entry of that type; empty when there is none.
  std::string GetGameTemplate(StoryGameType gameType) const {
    for (const auto& entry : Games)
      if (entry.GameType == gameType) return entry.GameAsset;
    return {};
  }
};

}  // namespace vta
