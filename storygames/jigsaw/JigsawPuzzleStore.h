#pragma once
// The jigsaw's store (id 5 on the story player's dispatcher): it counts the pieces placed in their slots
// and ends the game, won, with the last one; the jigsaw cannot be lost. JigsawPuzzleGameAsset is the root
// the page hosts.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "storygames/kit/StoryGame.h"
#include "storygames/jigsaw/JigsawPuzzleGameParams.h"
#include "storyplayer/games/IGameAsset.h"

namespace engine {
class Canvas;
}

namespace vta {

class JigsawPuzzleStore : public StoryGameStore<JigsawPuzzleStore> {
 public:
  static constexpr int StoreID = 5;

  int PuzzleColumns = 0;
  int PuzzleRows = 0;
  // Stored only; no rule of the jigsaw reads it.
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  std::shared_ptr<engine::Sprite> PuzzleImage;
  float BackgroundTransparency = 0.25f;
  std::shared_ptr<engine::AudioClip> PickPieceSound, MatchPieceSound, MoveBackPieceSound, CompletePuzzleSound,
      ScramblePuzzleSound;
  // Pieces placed, and pieces in the puzzle.
  int PuzzleScore = 0;
  int PuzzleTotalScore = 0;
  bool ShowOnBoarding = false;
  // Set in the template. OnGameLost is never raised.
  engine::Signal<> OnGameStarted, OnGameEnded, OnGameLost, OnPiecePlacedSuccess, OnPiecePlacedFailed;
  engine::Ref<engine::Canvas> GameCanvas;

  int FluxStoreID() const override { return StoreID; }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  // Clamps the record's columns and rows to 2..8 (written back) and takes every parameter.
  void LoadAssets(JigsawPuzzleGameParams& params);
  // Only from Ready: Playing and OnGameStarted; otherwise an error and nothing else.
  void StartGame();
};

class JigsawPuzzleGameAsset : public StoryGameAsset<JigsawPuzzleGameAsset, JigsawPuzzleStore, JigsawPuzzleGameParams> {
 public:
  static constexpr const char* kWithoutParams =
      "The jigsaw was given no parameters of its own; it plays its defaults";
  bool Active = false;

  engine::Signal<>& OnGameWon() override { return Store->OnGameEnded; }
};

}  // namespace vta
