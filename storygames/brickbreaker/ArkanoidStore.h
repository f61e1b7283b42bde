#pragma once
// The brick breaker's state and rules: lives, score and the game's life state, on the story player's
// dispatcher under id 3. The field, the paddle and ball, and the lives and score display dispatch the
// actions and react to the events (ArkanoidActions.h). The root component ArkanoidGameAsset is what the
// game page hosts.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "storygames/kit/StoryGame.h"
#include "storygames/brickbreaker/ArkanoidGameParams.h"
#include "storyplayer/games/IGameAsset.h"
#include "storyplayer/games/MiniGameState.h"

namespace engine {
class AudioSource;
class Canvas;
class Image;
}  // namespace engine

namespace vta {

class ArkanoidStore : public StoryGameStore<ArkanoidStore> {
 public:
  static constexpr int StoreID = 3;

  engine::Signal<> OnGameStarted, OnGameWon, OnGameLost, OnBallLost, OnBlockDestroyed;

  // Copies of the parameters.
  ClipPtr BlockHitClip, BlockDestroyedClip, LostBallClip, VictoryClip, DefeatClip, BallHitWallClip,
      BallHitPaddleClip, BallLaunchedClip, PowerUpPickupClip, ProjectileImpactClip, ProjectileLauchClip;
  std::shared_ptr<std::vector<ArkanoidBlockInfo>> BlockList;
  AnimatedSpritePtr PaddleSprite;
  SpritePtr PowerUpSprite;
  AnimatedSpritePtr BallSprite;
  AnimatedSpritePtr BackPowerUpSprite;
  SpritePtr LifeOn, LifeOff;
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  float BallRadius = 0.35f;
  engine::Vector2 BlockSize{1, 1}, PaddleSize{2, 0.5f}, ProjectileSize{1, 1}, PowerUpSize{1, 1},
      PowerUpBackSize{1, 1};
  float PaddleVerticalOffset = 0;
  float BallDirectionModifier = 2;
  engine::Vector2 PaddleColliderSize{1, 1}, PaddleColliderOffset{0, 0};
  engine::Gradient BallTrailGradient;
  GameTextAttributes ScoreAttributes;
  int ItemScore = 1;
  int NumProjectilesPerShot = 6;
  int MaxNumberIndestructibleBlocks = 0, MaxNumberEmptyBlocks = 0;
  float TimeBetweenPowerUpDrops = 10;
  float TopBarHeight = 0;
  SpritePtr TopBarSprite;
  std::shared_ptr<engine::AnimatorController> PaddleAnimatorController;
  std::string PadleHitTrigger;
  bool VerticalMovementEnabled = false;
  bool ShowOnBoarding = false;

  int CurrentScore = 0;
  int CurrentLives = 0;
  int GeneratedBlocks = 0;
  // Left, top, width (right - left) and height (bottom - top, negative) of the screen in world units.
  engine::Rect ScreenRect;

  // Set in the template.
  engine::Ref<engine::Canvas> GameCanvas, BarMoverCanvas;
  engine::Ref<engine::Image> TopBarImg;

  float ScreenLeft() const { return ScreenRect.x; }
  float ScreenRight() const { return ScreenRect.x + ScreenRect.width; }
  float ScreenTop() const { return ScreenRect.y; }
  float ScreenBottom() const { return ScreenRect.y + ScreenRect.height; }

  int FluxStoreID() const override { return StoreID; }
  void Initialize() override;
  void OnDispatch(Flux::ActionPtr action) override;

  void LoadAssets(const ArkanoidGameParams& gParams);
  void StartGame();
  // Plays once on the store's audio source; nothing without a clip.
  void PlayOneShot(const ClipPtr& clip);

 private:
  engine::Routine WinAfterASecond();
  engine::Ref<engine::AudioSource> m_audio;
};

class ArkanoidGameAsset : public StoryGameAsset<ArkanoidGameAsset, ArkanoidStore, ArkanoidGameParams> {
 public:
  static constexpr const char* kWithoutParams =
      "The brick breaker was given no parameters of its own; it plays with its defaults";

  engine::Signal<>& OnGameWon() override { return Store->OnGameWon; }
  engine::Signal<>& OnBallLost() { return Store->OnBallLost; }
  engine::Signal<>& OnBlockDestroyed() { return Store->OnBlockDestroyed; }
};

}  // namespace vta
