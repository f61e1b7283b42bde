#pragma once
// The whack-a-mole game's store (id 10 on the story player's dispatcher): every tapped item adds its
// points, and the game is won once the score reaches the target; it cannot be lost. WhacGameAsset is the
// root the page hosts.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "storygames/kit/StoryGame.h"
#include "storygames/whack/WhacGameParams.h"
#include "storyplayer/games/IGameAsset.h"

namespace engine {
class Canvas;
}

namespace vta {

class WhacGameStore : public StoryGameStore<WhacGameStore> {
 public:
  static constexpr int StoreID = 10;

  std::shared_ptr<engine::AudioClip> WhackItemClip, MissItemClip, VictoryClip;
  std::vector<WhackItem> ItemsSprites;
  GameTextAttributes ScoreAttributes;
  engine::Vector2 ItemScale{1, 1};
  engine::Vector2 BackLayerScale{1, 1};
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  // What the main camera shows, taken from its top-right corner (x, y) to its bottom-left one, so width
  // and height are negative for the usual camera.
  engine::Rect ScreenRect;
  int TargetScore = 10;
  int ItemScorePoints = 1;
  int CurrentScore = 0;
  bool ShowOnBoarding = false;
  // Set in the template. OnGameLost is never raised.
  engine::Signal<> OnGameStarted, OnGameEnded, OnGameLost, OnItemWhacked, OnItemLost;
  engine::Ref<engine::Canvas> GameCanvas;

  int FluxStoreID() const override { return StoreID; }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  void LoadAssets(const WhacGameParams& params);
  void StartGame();
};

class WhacGameAsset : public StoryGameAsset<WhacGameAsset, WhacGameStore, WhacGameParams> {
 public:
  static constexpr const char* kWithoutParams =
      "The whack-a-mole game was given no parameters of its own; it has no items to show";

  engine::Signal<>& OnGameWon() override { return Store->OnGameEnded; }
  engine::Signal<>& OnItemWhacked() { return Store->OnItemWhacked; }
  engine::Signal<>& OnItemLost() { return Store->OnItemLost; }
};

}  // namespace vta
