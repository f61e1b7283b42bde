#pragma once
// The tile-swap puzzle's store (id 9 on the story player's dispatcher): it takes the parameters, starts
// the game and ends it, won, once every tile is home; the puzzle cannot be lost. SlidePuzzleGameAsset is
// the root the page hosts.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "storygames/tileswap/SlidePuzzleGameParams.h"
#include "storyplayer/games/IGameAsset.h"
#include "storyplayer/games/MiniGameState.h"

namespace engine {
class AudioSource;
class Canvas;
}  // namespace engine

namespace vta {

class SlidePuzzleStore : public Flux::FluxBaseComponentStore<SlidePuzzleStore> {
 public:
  static constexpr int StoreID = 9;

  int PuzzleColumns = 0;
  int PuzzleRows = 0;
  MiniGameState GameState = MiniGameState::None;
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
  Flux::IFluxDispatcher& Dispatcher() override;
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  // Clamps the record's columns and rows to 2..10 (written back) and takes every parameter.
  void LoadAssets(SlidePuzzleGameParams& params);
  // Only from Ready: Playing and OnGameStarted; otherwise an error and nothing else.
  void StartGame();
};

class SlidePuzzleGameAsset : public engine::Component, public IGameAsset {
 public:
  engine::Ref<SlidePuzzleStore> Store;
  bool Active = false;

  engine::Signal<>& OnGameWon() override { return Store->OnGameEnded; }
  engine::Signal<>& OnGameLost() override { return Store->OnGameLost; }
  engine::Signal<>& OnGameStarted() { return Store->OnGameStarted; }
  void InitializeGame(GameParamsPtr gParams) override;
  void StartGame() override;
};

}  // namespace vta
