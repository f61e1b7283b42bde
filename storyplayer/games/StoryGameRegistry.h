#pragma once
// The mini-games the story player can host, filled at start-up by the games' own registration (the player
// never depends on the games): per game type the template of its root and the reader that turns the
// page's raw section into its IStoryGame record. One registry per running engine.
//
//   StoryGameRegistry::Register(StoryGameType::Arkanoid, "Templates/StoryGames/Arkanoid",
//                               [](const engine::JsonNode& json) { return ReadArkanoidSection(json); });
//   auto section = StoryGameRegistry::ReadSection(page);   // the loader keeps it for the page's life
//   engine::SceneObject* game = HostStoryGame(*this, *section, pageRoot).Root;   (StoryGameHost.h)

#include <functional>
#include <memory>
#include <string>

#include "storyplayer/model/Story.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/games/StoryGameReferenceContainer.h"

namespace engine {
class JsonNode;
}

namespace vta {

class StoryGameRegistry {
 public:
  using SectionReader = std::function<std::unique_ptr<IStoryGame>(const engine::JsonNode& section)>;

  // Adds or replaces the game of this type.
  static void Register(StoryGameType type, std::string templatePath, SectionReader reader);
  static bool Has(StoryGameType type);
  static const StoryGameReferenceContainer& Container();

  // The section record of that type read from its JSON; null when no game of that type is registered.
  static std::unique_ptr<IStoryGame> ReadSection(StoryGameType type, const engine::JsonNode& section);
  // The section of a game page; null on a linear page or for a game that is not registered.
  static std::unique_ptr<IStoryGame> ReadSection(const StoryPage& page);
};

}  // namespace vta
