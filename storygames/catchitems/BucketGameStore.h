#pragma once
// The catch game's store (id 4 on the story player's dispatcher): it scores what the bucket catches and
// ends the game, won, at the target score; the game cannot be lost. BucketGameAsset is the root the page
// hosts.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "storygames/kit/StoryGame.h"
#include "storygames/catchitems/BucketGameParams.h"
#include "storygames/kit/GameEvents.h"
#include "storyplayer/games/IGameAsset.h"

namespace engine {
class Canvas;
}

namespace vta {

class BucketOnBoarding;

class BucketGameStore : public StoryGameStore<BucketGameStore> {
 public:
  static constexpr int StoreID = 4;

  // OnGameEnded is the won event; OnGameLost is never raised.
  engine::Signal<> OnGameStarted, OnGameEnded, OnGameLost;
  // Raised with the item's badness.
  MyBoolEvent OnItemCatch, OnItemLost;

  std::shared_ptr<engine::AudioClip> GoodPopClip, BadPopClip, VictoryClip, PowerCollectSound,
      PowerShieldActivatedSound, PowerMagnetActivatedSound;
  std::vector<std::shared_ptr<AnimatedSprite>> GoodImages, BadImages;
  std::shared_ptr<engine::Sprite> GoodItemBackImage, BadItemBackImage;
  std::shared_ptr<AnimatedSprite> PowerBackSprite;
  std::shared_ptr<engine::Sprite> PowerSprite;
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  // Left, top, width (right - left) and height (bottom - top) of the screen in world units.
  engine::Rect ScreenRect;
  std::shared_ptr<AnimatedSprite> PaddleAnimatedSprite;
  engine::Vector2 PaddleTrailCenterOffset{0, 0.2f};
  // Set in the template.
  engine::Ref<engine::Canvas> GameCanvas, BarMoverCanvas;
  engine::Vector2 PaddleSize{1, 2}, PaddleColliderSize{1, 1}, PaddleColliderOffset{0, 0}, ItemSize{1, 1},
      PowerSize{0, 0}, PowerBackSize{0, 0};
  GameTextAttributes ScoreAttributes = BucketGameParams::DefaultScoreAttributes();
  RandomValue BackItemRotationSpeed, MovementFuzzyness;
  float ItemSizeVariance = 0.25f;
  float ShieldRadius = 2;
  int CurrentScore = 0;
  std::shared_ptr<engine::AnimatorController> PaddleAnimatorController;
  std::string PadleHitTrigger;
  float ItemFallBaseSpeed = 2.5f;
  int TargetScore = 10;
  bool ShowOnBoarding = false;
  bool ShowTrailEffect = false;
  // The hint renderer's item introduction (set in the template).
  engine::Ref<BucketOnBoarding> m_BucketOnBoarding;

  int GoodItemScore() const { return m_goodItemScore; }
  int BadItemScore() const { return m_badItemScore; }

  int FluxStoreID() const override { return StoreID; }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;
  void LoadAssets(const BucketGameParams& params);
  // Playing, OnGameStarted and BucketGameStarted.
  void StartGame();

 private:
  void Catch(ItemState state);

  int m_goodItemScore = 1;
  int m_badItemScore = 1;
};

class BucketGameAsset : public StoryGameAsset<BucketGameAsset, BucketGameStore, BucketGameParams> {
 public:
  static constexpr const char* kWithoutParams =
      "The catch game was given no parameters of its own; it plays with the defaults";
  // Not read by the game.
  bool Active = false;

  engine::Signal<>& OnGameWon() override { return Store->OnGameEnded; }
  MyBoolEvent& OnItemCatch() { return Store->OnItemCatch; }
  MyBoolEvent& OnItemLost() { return Store->OnItemLost; }
};

}  // namespace vta
