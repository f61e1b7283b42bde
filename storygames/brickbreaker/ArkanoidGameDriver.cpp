/*
 * Instantiates the game's template, connects a log line to each of five game events, then
 * initializes the game and schedules its start. The connections come before InitializeGame so that
 * an event raised during initialization is logged too.
 */
#include "storygames/brickbreaker/ArkanoidGameDriver.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "storygames/kit/GameDriver.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/brickbreaker/ArkanoidTemplate.h"

namespace vta {

ArkanoidGameDriver::ArkanoidGameDriver() {
  Params.ScoreAttributes.FontSize = 30;
  Params.ScoreAttributes.TextColor = engine::Color::White();
  Params.ScoreAttributes.DefaultText = "Score: ";
}

void ArkanoidGameDriver::Start() {
  engine::SceneObject* root = engine::Instantiate(kArkanoidTemplate);
  auto* game = root ? root->GetComponent<ArkanoidGameAsset>() : nullptr;
  // Without the template or its game component nothing is started, and Game() stays empty.
  if (!game) return;
  m_game = game;
  game->OnGameStarted().Connect([] { engine::Log::Info("[EVENT] Game Started"); });
  game->OnGameWon().Connect([] { engine::Log::Info("[EVENT] Game Won"); });
  game->OnGameLost().Connect([] { engine::Log::Info("[EVENT] Game Lost"); });
  game->OnBallLost().Connect([] { engine::Log::Info("[EVENT] Ball Lost"); });
  game->OnBlockDestroyed().Connect([] { engine::Log::Info("[EVENT] Block Destroyed"); });
  // The game gets its own copy, so later changes to Params don't reach it.
  game->InitializeGame(std::make_shared<ArkanoidGameParams>(Params));
  StartGameLater(*this, game);
}

}  // namespace vta
