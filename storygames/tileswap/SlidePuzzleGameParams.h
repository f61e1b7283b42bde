#pragma once
// The tile-swap puzzle's run-time parameters, its actions and its store's events.

#include <memory>

#include "engine/math/Math.h"
#include "framework/Flux/FluxInterfaces.h"
#include "storyplayer/games/IGameParams.h"

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace vta {

class SlidePuzzleGameParams : public IGameParams {
 public:
  int PuzzleColumns = 4;
  int PuzzleRows = 4;
  std::shared_ptr<engine::Sprite> PuzzleImage;
  float BackgroundTransparency = 0.25f;
  engine::Color PieceBorderColor{0.5f, 0.5f, 0.5f, 1};
  std::shared_ptr<engine::AudioClip> ChoosePieceSound, SlidePieceSound, CompletePuzzleSound, ScramblePuzzleSound;
  bool ShowOnBoarding = false;

  static std::shared_ptr<SlidePuzzleGameParams> GetDefault() { return std::make_shared<SlidePuzzleGameParams>(); }
};

// A release landed on another tile than the pressed one.
class SP_SLIDE_PIECE : public Flux::IFluxAction {};
// Every tile is home.
class SP_COMPLETE_PUZZLE : public Flux::IFluxAction {};

class SlidePuzzleAssetsLoaded : public Flux::IFluxEvent {};
class SlidePuzzleGameStarted : public Flux::IFluxEvent {};
class SlidePuzzlePieceSwitched : public Flux::IFluxEvent {};
class SlidePuzzleGameEnded : public Flux::IFluxEvent {};

}  // namespace vta
