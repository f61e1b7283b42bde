/*
 * Starts a jigsaw from the driver's own fields: it instantiates the template, copies the fields
 * into a parameter record, initializes the game with it, connects log messages to the store's
 * signals and schedules the start.
 */
#include "storygames/jigsaw/JigsawPuzzleGameDriver.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "storygames/jigsaw/JigsawPuzzleStore.h"
#include "storygames/kit/GameDriver.h"

namespace vta {

void JigsawPuzzleGameDriver::Start() {
  engine::SceneObject* root = engine::Instantiate(GameTemplate);
  auto* game = root ? root->GetComponent<JigsawPuzzleGameAsset>() : nullptr;
  // Without a template root that carries the game asset nothing is started, and Game() stays null.
  if (!game) return;
  m_game = game;
  auto params = std::make_shared<JigsawPuzzleGameParams>();
  params->PuzzleColumns = PuzzleColumns;
  params->PuzzleRows = PuzzleRows;
  params->PuzzleImage = PuzzleImage;
  params->BackgroundTransparency = BackgroundTransparency;
  params->Difficulty = Difficulty;
  params->PickPieceSound = PickPieceSound;
  params->MatchPieceSound = MatchPieceSound;
  params->MoveBackPieceSound = MoveBackPieceSound;
  params->CompletePuzzleSound = CompletePuzzleSound;
  game->InitializeGame(params);
  JigsawPuzzleStore& store = *game->Store;
  // Connected before the start is scheduled, so that the started signal is logged too.
  store.OnGameStarted.Connect([] { engine::Log::Info("[EVENT] GAME STARTED"); });
  store.OnGameEnded.Connect([] { engine::Log::Info("[EVENT] GAME ENDED"); });
  store.OnPiecePlacedSuccess.Connect([] { engine::Log::Info("[EVENT] PIECE PLACEMENT - SUCCESS"); });
  store.OnPiecePlacedFailed.Connect([] { engine::Log::Info("[EVENT] PIECE PLACEMENT - FAIL"); });
  StartGameLater(*this, game, 0.015f);
}

}  // namespace vta
