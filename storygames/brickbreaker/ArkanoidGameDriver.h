#pragma once
// Runs the brick breaker without a story, for its developers: the game from its template with
// parameters of the driver's own, every store event logged, started 2 s later.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "storygames/brickbreaker/ArkanoidGameParams.h"

namespace vta {

class ArkanoidGameAsset;

class ArkanoidGameDriver : public engine::Component {
 public:
  // The parameters the game is given (the score style: size 30, white, "Score: ").
  ArkanoidGameParams Params;

  ArkanoidGameDriver();
  ArkanoidGameAsset* Game() const { return m_game.Get(); }

  void Start() override;

 private:
  engine::Ref<ArkanoidGameAsset> m_game;
};

}  // namespace vta
