/*
 * Moves the tile-swap game through its states. LoadAssets copies the parameters and reaches Ready,
 * StartGame goes on from there, and OnDispatch answers actions only during Playing, until a
 * completed puzzle closes the game. Observers learn of loading, swaps and the end through emitted
 * events.
 */
#include "storygames/tileswap/SlidePuzzleStore.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"

namespace vta {

void SlidePuzzleStore::Initialize() {
  GameState = MiniGameState::None;
  if (engine::Canvas* canvas = GameCanvas.Get()) canvas->worldCamera = engine::Camera::Main();
}

void SlidePuzzleStore::LoadAssets(SlidePuzzleGameParams& p) {
  GameState = MiniGameState::Initializing;
  // A size of 0 becomes 2 and 12 becomes 10.
  p.PuzzleColumns = std::clamp(p.PuzzleColumns, 2, 10);
  p.PuzzleRows = std::clamp(p.PuzzleRows, 2, 10);
  PuzzleColumns = p.PuzzleColumns;
  PuzzleRows = p.PuzzleRows;
  PuzzleImage = p.PuzzleImage;
  BackgroundTransparency = p.BackgroundTransparency;
  PieceBorderColor = p.PieceBorderColor;
  ChoosePieceSound = p.ChoosePieceSound;
  SwapPieceSound = p.SlidePieceSound;
  CompletePuzzleSound = p.CompletePuzzleSound;
  ScramblePuzzleSound = p.ScramblePuzzleSound;
  ShowOnBoarding = p.ShowOnBoarding;
  // Ready is set before the event goes out, so an observer may call StartGame while handling it.
  GameState = MiniGameState::Ready;
  EmitChanges(std::make_shared<SlidePuzzleAssetsLoaded>());
}

void SlidePuzzleStore::StartGame() {
  if (GameState != MiniGameState::Ready) {
    engine::Log::Error("Tried to start game without initializing it");
    return;
  }
  BeginPlaying<SlidePuzzleGameStarted>();
}

void SlidePuzzleStore::OnDispatch(Flux::ActionPtr action) {
  if (!action || GameState != MiniGameState::Playing) return;
  if (Flux::Is<SP_COMPLETE_PUZZLE>(action)) {
    // Closed comes before the signal and the event, so a repeated completion action fails the
    // Playing check and the win is reported once.
    GameState = MiniGameState::Closed;
    OnGameEnded();
    EmitChanges(std::make_shared<SlidePuzzleGameEnded>());
  } else if (Flux::Is<SP_SLIDE_PIECE>(action)) {
    EmitChanges(std::make_shared<SlidePuzzlePieceSwitched>());
  }
}

}  // namespace vta
