#pragma once
// What the games' developer drivers share: after `delay` seconds the driver starts the game and
// switches its own object off (nothing when the game is gone by then).

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "storyplayer/games/IGameAsset.h"

namespace vta {

template <class Game>
void StartGameLater(engine::Component& driver, Game* game, float delay = 2.0f) {
  const engine::Ref<Game> started(game);
  const engine::Ref<engine::Component> self(&driver);
  driver.Invoke(
      [started, self] {
        if (started) started->StartGame();
        if (self) self->Object().SetActive(false);
      },
      delay);
}

}  // namespace vta
