#pragma once
// The card-pairs game's store (id 6 on the story player's dispatcher): it counts matched pairs and ends
// the game, won, with the last one; the game cannot be lost. MemGameAsset is the root the page hosts.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "storygames/kit/StoryGame.h"
#include "storygames/cardpairs/MemGameParams.h"
#include "storygames/kit/GameEvents.h"
#include "storyplayer/games/IGameAsset.h"

namespace engine {
class Canvas;
class Physics2DRaycaster;
}  // namespace engine

namespace vta {

class MemGameStore : public StoryGameStore<MemGameStore> {
 public:
  static constexpr int StoreID = 6;

  engine::Signal<> OnGameStarted, OnGameEnded, OnGameLost;
  // True for a matched pair, false for two different cards.
  MyBoolEvent OnUnlockSuccess;

  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  std::shared_ptr<engine::AudioClip> MatchClip, WrongClip, VictoryClip, TurnClip, PowerCollectedSound,
      PowerShowSequenceActivatedSound, PowerShowPairActivatedSound;
  std::vector<std::shared_ptr<engine::Sprite>> CardImages;
  std::shared_ptr<engine::Sprite> CardFrontLayerSprite, CardBackLayerSprite, CardBackSprite;
  std::shared_ptr<AnimatedSprite> PowerUpBackSprite;
  std::shared_ptr<engine::Sprite> PowerUpSprite;
  engine::Vector2 PowerUpSize{1, 1}, PowerUpBackSize{1, 1};
  engine::Ref<engine::Canvas> GameCanvas;
  engine::Vector2 CellSize{150, 150}, CellSpacing{5, 5};
  engine::Vector4 CardLayer2Offset{0, 0, 0, 0};
  // Left, top, width (right - left) and height (bottom - top) of the screen in world units.
  engine::Rect ScreenRect;
  int NumCards = 0;
  bool ShouldAnimateCardsFacingDown = false;
  bool ShowOnBoarding = false;

  int MatchedPairs() const { return m_matched; }

  int FluxStoreID() const override { return StoreID; }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  void LoadAssets(const MemGameParams& params);
  // Playing, and OnGameStarted.
  void StartGame();

 private:
  int m_matched = 0;
  engine::Ref<engine::Physics2DRaycaster> m_raycaster;
};

class MemGameAsset : public StoryGameAsset<MemGameAsset, MemGameStore, MemGameParams> {
 public:
  static constexpr const char* kWithoutParams =
      "The card-pairs game was given no parameters of its own; it deals no card";
  bool Active = false;

  engine::Signal<>& OnGameWon() override { return Store->OnGameEnded; }
  MyBoolEvent& OnWrongAnswer() { return Store->OnUnlockSuccess; }
};

}  // namespace vta
