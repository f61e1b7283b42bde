#pragma once
// The jigsaw's run-time parameters, its actions and its store's events.

#include <memory>

#include "framework/Flux/FluxInterfaces.h"
#include "storyplayer/games/IGameParams.h"
#include "storyplayer/games/MiniGameState.h"

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace vta {

class JigsawPuzzleGameParams : public IGameParams {
 public:
  int PuzzleColumns = 3;
  int PuzzleRows = 3;
  std::shared_ptr<engine::Sprite> PuzzleImage;
  float BackgroundTransparency = 0.25f;
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  std::shared_ptr<engine::AudioClip> PickPieceSound, MatchPieceSound, MoveBackPieceSound, CompletePuzzleSound,
      ScramblePuzzleSound;
  bool ShowOnBoarding = false;

  static std::shared_ptr<JigsawPuzzleGameParams> GetDefault() { return std::make_shared<JigsawPuzzleGameParams>(); }
};

// A piece was dropped onto its slot.
class JP_MATCH_PIECE : public Flux::IFluxAction {};
// A piece was dropped where it is sent back.
class JP_WRONG_PIECE : public Flux::IFluxAction {};

class JigsawPuzzleAssetsLoaded : public Flux::IFluxEvent {};
class JigsawPuzzleGameStarted : public Flux::IFluxEvent {};
class JigsawPuzzlePiecePlaced : public Flux::IFluxEvent {};
class JigsawPuzzleGameEnded : public Flux::IFluxEvent {};

}  // namespace vta
