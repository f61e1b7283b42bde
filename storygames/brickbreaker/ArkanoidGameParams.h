#pragma once
// The brick breaker's run-time parameters and block kinds, as its page hands them to the game.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/media/images/Gradient.h"
#include "storygames/kit/AnimatedSprite.h"
#include "storygames/kit/GameTextAttributes.h"
#include "storyplayer/games/IGameParams.h"
#include "storyplayer/games/MiniGameState.h"

namespace engine {
class AnimatorController;
class AudioClip;
class Sprite;
}  // namespace engine

namespace vta {

using SpritePtr = std::shared_ptr<engine::Sprite>;
using ClipPtr = std::shared_ptr<engine::AudioClip>;
using AnimatedSpritePtr = std::shared_ptr<AnimatedSprite>;

// One block kind of the field.
struct ArkanoidBlockInfo {
  SpritePtr BlockImage;
  SpritePtr FrontLayer;
  SpritePtr DamagedImage;
  int Health = 1;
  engine::Color BlockColor = engine::Color::White();
  bool Indestructible = false;
};

class ArkanoidGameParams : public IGameParams {
 public:
  std::shared_ptr<std::vector<ArkanoidBlockInfo>> BlockList;
  AnimatedSpritePtr PaddleSprite;
  AnimatedSpritePtr BallSprite;
  SpritePtr PowerUpSprite;
  AnimatedSpritePtr BackPowerUpSprite;
  ClipPtr BlockHitClip, BlockDestroyedClip, LostBallClip, VictoryClip, DefeatClip, BallHitWallClip,
      BallHitPaddleClip, BallLaunchedClip, PowerUpPickupClip, ProjectileLauchClip, ProjectileImpactClip;
  engine::Vector2 PaddleSize{2, 0.5f};
  // Factors of the paddle sprite's size.
  engine::Vector2 PaddleColliderSize{1, 1};
  engine::Vector2 PaddleColliderOffset{0, 0};
  engine::Vector2 BlockSize{1, 1};
  engine::Vector2 ProjectileSize{1, 1};
  engine::Vector2 PowerUpSize{1, 1};
  // Factors of the power-up size.
  engine::Vector2 PowerUpBackSize{1, 1};
  float BallRadius = 0.35f;
  float PaddleVerticalOffset = 0;
  float BallDirectionModifier = 2;
  engine::Gradient BallTrailGradient;
  SpritePtr LifeOn, LifeOff;
  float TopBarHeight = 0;
  SpritePtr TopBarSprite;
  std::shared_ptr<engine::AnimatorController> PaddleAnimatorController;
  std::string PadleHitTrigger;
  GameTextAttributes ScoreAttributes;
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  int Lives = 3;
  int ItemScore = 1;
  int NumProjectilesPerShot = 6;
  int MaxNumberIndestructibleBlocks = 0;
  int MaxNumberEmptyBlocks = 0;
  float TimeBetweenPowerUpDrops = 10;
  bool VerticalMovementEnabled = false;
  bool ShouldBlocksFlash = false;
  bool ShowOnBoarding = false;

  // Black score text of size 30 after "Score: ", no font.
  static std::shared_ptr<ArkanoidGameParams> GetDefault();
};

}  // namespace vta
