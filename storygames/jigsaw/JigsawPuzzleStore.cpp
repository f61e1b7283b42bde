/*
 * Holds the jigsaw's state and score, moving from None through Initializing and Ready to Playing
 * and Closed. LoadAssets must come before StartGame, and the pieces' actions count only while
 * playing.
 */
#include "storygames/jigsaw/JigsawPuzzleStore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"

namespace vta {

void JigsawPuzzleStore::Initialize() {
  GameState = MiniGameState::None;
  if (engine::Canvas* canvas = GameCanvas.Get()) canvas->worldCamera = engine::Camera::Main();
}

void JigsawPuzzleStore::LoadAssets(JigsawPuzzleGameParams& p) {
  GameState = MiniGameState::Initializing;
  // A request for 1 column becomes 2, and one for 12 becomes 8.
  p.PuzzleColumns = std::clamp(p.PuzzleColumns, 2, 8);
  p.PuzzleRows = std::clamp(p.PuzzleRows, 2, 8);
  PuzzleColumns = p.PuzzleColumns;
  PuzzleRows = p.PuzzleRows;
  PuzzleScore = 0;
  PuzzleTotalScore = PuzzleColumns * PuzzleRows;
  PuzzleImage = p.PuzzleImage;
  BackgroundTransparency = p.BackgroundTransparency;
  Difficulty = p.Difficulty;
  PickPieceSound = p.PickPieceSound;
  MatchPieceSound = p.MatchPieceSound;
  MoveBackPieceSound = p.MoveBackPieceSound;
  CompletePuzzleSound = p.CompletePuzzleSound;
  ScramblePuzzleSound = p.ScramblePuzzleSound;
  ShowOnBoarding = p.ShowOnBoarding;
  // Ready is set before the event goes out, so listeners find every field filled in.
  GameState = MiniGameState::Ready;
  EmitChanges(std::make_shared<JigsawPuzzleAssetsLoaded>());
}

void JigsawPuzzleStore::StartGame() {
  if (GameState != MiniGameState::Ready) {
    engine::Log::Error("Tried to start game without initializing it");
    return;
  }
  BeginPlaying<JigsawPuzzleGameStarted>();
}

void JigsawPuzzleStore::OnDispatch(Flux::ActionPtr action) {
  // Drops reported before the start or after the end change nothing.
  if (!action || GameState != MiniGameState::Playing) return;
  if (Flux::Is<JP_MATCH_PIECE>(action)) {
    ++PuzzleScore;
    OnPiecePlacedSuccess();
    EmitChanges(std::make_shared<JigsawPuzzlePiecePlaced>());
    if (PuzzleScore >= PuzzleTotalScore) {
      // In a 3 x 3 puzzle the ninth match gets here. The state closes before the signal and the
      // event, so their listeners already see a finished game.
      GameState = MiniGameState::Closed;
      OnGameEnded();
      EmitChanges(std::make_shared<JigsawPuzzleGameEnded>());
    }
  } else if (Flux::Is<JP_WRONG_PIECE>(action)) {
    OnPiecePlacedFailed();
  }
}

}  // namespace vta
