#pragma once
// The root component of a mini-game template, as its page hosts it: the host initializes the game with
// its parameter record, subscribes to the two end events and starts it. The events are the game store's
// own: each is raised once, when the game ends, and never during InitializeGame.

#include "engine/core/Signal.h"
#include "storyplayer/games/IGameParams.h"

namespace vta {

class IGameAsset {
 public:
  virtual ~IGameAsset() = default;

  virtual engine::Signal<>& OnGameWon() = 0;
  virtual engine::Signal<>& OnGameLost() = 0;
  // Hands the record to the game's store; a record of another game's type counts as missing.
  virtual void InitializeGame(GameParamsPtr gParams) = 0;
  virtual void StartGame() = 0;
};

}  // namespace vta
