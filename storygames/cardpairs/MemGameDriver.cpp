/*
 * Fills a fresh parameter object from the driver's fields and builds the game from its template.
 * Parameters not set here, such as the difficulty and the power-up sprites, keep their defaults.
 * Start only logs a rectangle; StartDriver has to be called to get a game.
 */
#include "storygames/cardpairs/MemGameDriver.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "storygames/kit/GameDriver.h"
#include "engine/ui/RectTransform.h"
#include "storygames/cardpairs/MemGameStore.h"
#include "storygames/cardpairs/MemTemplate.h"

namespace vta {
namespace {

std::string Pair(engine::Vector2 v) {
  char buffer[64];
  // snprintf cuts longer text to the buffer and still terminates it.
  std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", v.x, v.y);
  return buffer;
}

}  // namespace

void MemGameDriver::Start() {
  if (engine::RectTransform* layout = Layout.Get())
    engine::Log::Info("RT: " + Pair(layout->OffsetMin()) + "; " + Pair(layout->OffsetMax()));
}

void MemGameDriver::StartDriver() {
  engine::SceneObject* root = engine::Instantiate(kMemoryTemplate);
  auto* game = root ? root->GetComponent<MemGameAsset>() : nullptr;
  // Covers both a failed instantiation and a template without the game component.
  if (!game) return;
  m_game = game;
  auto params = std::make_shared<MemGameParams>();
  params->CardImages = CardImages;
  params->CardFrontLayerSprite = FrontLayer;
  params->CardBackLayerSprite = BackLayer;
  params->CardBackSprite = Back;
  params->MatchClip = Match;
  params->WrongClip = Wrong;
  params->VictoryClip = Victory;
  params->TurnClip = Turn;
  params->CellSize = CellSize;
  params->CellSpacing = CellSpacing;
  params->CardLayer2Offset = PictureInsets;
  game->InitializeGame(params);
  // Connected before the delayed start, so the start event is logged too.
  game->OnGameStarted().Connect([] { engine::Log::Info("[EVENT] Game Started"); });
  game->OnGameWon().Connect([] { engine::Log::Info("[EVENT] Game Ended"); });
  // Fires for matches as well, with true.
  game->OnWrongAnswer().Connect(
      [](bool result) { engine::Log::Info(std::string("[EVENT] Unlocked item resutl: ") + (result ? "True" : "False")); });
  StartGameLater(*this, game);
}

}  // namespace vta
