#pragma once
// The catch game's run-time parameters, its actions and its store's events.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "framework/Flux/FluxInterfaces.h"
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

// A range to draw from.
struct RandomValue {
  float Min = 0;
  float Max = 0;
};

class BucketGameParams : public IGameParams {
 public:
  std::shared_ptr<AnimatedSprite> PaddleAnimatedSprite;
  std::vector<std::shared_ptr<AnimatedSprite>> GoodImages, BadImages;
  std::shared_ptr<engine::Sprite> GoodItemBackImage, BadItemBackImage;
  std::shared_ptr<AnimatedSprite> PowerBackSprite;
  std::shared_ptr<engine::Sprite> PowerSprite;
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  int TargetScore = 10;
  int GoodItemScore = 1;
  int BadItemScore = 1;
  std::shared_ptr<engine::AudioClip> GoodPopClip, BadPopClip, VictoryClip;
  std::shared_ptr<engine::AudioClip> PowerCollectedSound, PowerShieldActivatedSound, PowerMagnetActivatedSound;
  engine::Vector2 PaddleColliderSize{1, 1};
  engine::Vector2 PaddleColliderOffset{0, 0};
  engine::Vector2 PaddleSize{1, 2};
  engine::Vector2 ItemSize{1, 1};
  // Not read by the game.
  engine::Vector2 OptionalRelativeSize{0.7f, 0.7f};
  engine::Vector2 PowerUpSize{0, 0};
  engine::Vector2 PowerUpBackSize{0, 0};
  RandomValue BackItemRotationSpeed;
  RandomValue MovimentFuzzyness;
  float ItemSizeVariance = 0.25f;
  float ShieldRadius = 2;
  GameTextAttributes ScoreAttributes = DefaultScoreAttributes();
  // The bucket's animator and the trigger it fires at each hit.
  std::shared_ptr<engine::AnimatorController> PaddleAnimatorController;
  std::string PadleHitTrigger;
  // World units per second.
  float ItemFallBaseSpeed = 2.5f;
  // Particle effects by template name; not read by the game.
  std::string TrailParticleSystem;
  engine::Vector2 PaddleTrailCenterOffset{0, 0.2f};
  // Not read by the game.
  std::string GoodHitParticleSystem, BadHitParticleSystem;
  bool ShowOnBoarding = false;
  bool ShowTrailEffect = false;

  // Font size 30, black, "Score: ".
  static GameTextAttributes DefaultScoreAttributes() {
    GameTextAttributes attributes;
    attributes.TextColor = engine::Color(0, 0, 0, 1);
    attributes.FontSize = 30;
    attributes.DefaultText = "Score: ";
    return attributes;
  }
  static std::shared_ptr<BucketGameParams> GetDefault() { return std::make_shared<BucketGameParams>(); }
};

// A power item's power (BucketPowerItem::PowerUpType).
enum class BucketPowerType { None = 0, Magnet = 1, Shield = 2, Count = 3 };

struct ItemState {
  bool IsBad = false;
  bool IsShielded = false;
};

class BUCKET_COUGHT_ITEM : public Flux::IFluxAction {
 public:
  explicit BUCKET_COUGHT_ITEM(ItemState state) : State(state) {}
  ItemState State;
};
class BUCKET_LOST_ITEM : public Flux::IFluxAction {
 public:
  explicit BUCKET_LOST_ITEM(bool isBad) : IsBad(isBad) {}
  bool IsBad = false;
};
class BUCKET_OBJECT_MOVED : public Flux::IFluxAction {};
// An action, and the event the store passes on as it is.
class BucketPickedPower : public Flux::IFluxAction, public Flux::IFluxEvent {
 public:
  explicit BucketPickedPower(BucketPowerType type) : Type(type) {}
  BucketPowerType Type = BucketPowerType::None;
};
class BucketAssetsLoaded : public Flux::IFluxEvent {};
class BucketGameStarted : public Flux::IFluxEvent {};
class BucketScoreChanged : public Flux::IFluxEvent {};
class BucketGameEnded : public Flux::IFluxEvent {};
class BucketObjectMoved : public Flux::IFluxEvent {};

}  // namespace vta
