#pragma once
// What every mini-game section of a story page offers the player: the game's type, a fresh parameter
// record built from the section on every call, the resources the page loader fetches with the page (the
// loader fills their loaded parts, the record builder reads them), and the story action for a lost game.

#include <vector>

#include "storyplayer/model/Story.h"
#include "storyplayer/model/StoryActions.h"
#include "storyplayer/model/StoryResources.h"
#include "storyplayer/games/IGameParams.h"

namespace vta {

class IStoryGame {
 public:
  virtual ~IStoryGame() = default;

  virtual StoryGameType GameType() const = 0;
  virtual GameParamsPtr GameParams() const = 0;
  virtual std::vector<StoryImageResource*> ImageResources() = 0;
  virtual std::vector<StoryAudioResource*> AudioResources() = 0;
  virtual std::vector<const StoryTextAttributes*> TextsAttributes() const = 0;
  // What the story does 1.5 s after the game is lost; an action of type None changes nothing.
  virtual StoryAction OnGameLost() const = 0;
  // Told once the section is read for its page (the page outlives the section); a section that needs
  // its page or story keeps it.
  virtual void SetPage(const StoryPage& /*page*/) {}
};

}  // namespace vta
