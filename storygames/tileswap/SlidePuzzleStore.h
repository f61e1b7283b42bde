#pragma once
// The tile-swap puzzle's store (id 9 on the story player's dispatcher): it takes the parameters, starts
// the game and ends it, won, once every tile is home; the puzzle cannot be lost. SlidePuzzleGameAsset is
// the root the page hosts.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "storygames/kit/StoryGame.h"
#include "storygames/tileswap/SlidePuzzleGameParams.h"
#include "storyplayer/games/IGameAsset.h"
#include "storyplayer/games/MiniGameState.h"

namespace engine {
class AudioSource;
class Canvas;
}  // namespace engine

namespace vta {

class SlidePuzzleStore : public StoryGameStore<SlidePuzzleStore> {
 public:
  static constexpr int StoreID = 9;

  int PuzzleColumns = 0;
  int PuzzleRows = 0;
  std::shared_ptr<engine::Sprite> PuzzleImage;
  float BackgroundTransparency = 0.25f;
  engine::Color PieceBorderColor{0.5f, 0.5f, 0.5f, 1};
  std::shared_ptr<engine::AudioClip> ChoosePieceSound, SwapPieceSound, CompletePuzzleSound, ScramblePuzzleSound;
  bool ShowOnBoarding = false;
  // Set in the template.
  engine::Ref<engine::Canvas> GameCanvas;
  engine::Ref<engine::AudioSource> GameAudioSource;
  engine::Signal<> OnGameStarted, OnGameLost, OnGameEnded;

  int FluxStoreID() const override { return StoreID; }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  // Clamps the record's columns and rows to 2..10 (written back) and takes every parameter.
  void LoadAssets(SlidePuzzleGameParams& params);
  // Only from Ready: Playing and OnGameStarted; otherwise an error and nothing else.
  void StartGame();
};

class SlidePuzzleGameAsset : public StoryGameAsset<SlidePuzzleGameAsset, SlidePuzzleStore, SlidePuzzleGameParams> {
 public:
  static constexpr const char* kWithoutParams =
      "The tile-swap puzzle was given no parameters of its own; it plays its defaults";
  bool Active = false;

  engine::Signal<>& OnGameWon() override { return Store->OnGameEnded; }
};

}  // namespace vta
