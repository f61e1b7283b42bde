/*
 * Sets up a playable catch game from the driver's own fields. StartDriver instantiates the
 * template, copies the fields into a parameter object, initializes the game with it, connects log
 * handlers and schedules the start. The order matters: parameters must be complete before
 * InitializeGame, and the handlers are in place before the delayed start.
 */
#include "storygames/catchitems/BucketGameDriver.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "storygames/catchitems/BucketGameStore.h"
#include "storygames/catchitems/BucketTemplate.h"
#include "storygames/kit/GameDriver.h"

namespace vta {

void BucketGameDriver::StartDriver() {
  engine::SceneObject* root = engine::Instantiate(kBucketTemplate);
  auto* game = root ? root->GetComponent<BucketGameAsset>() : nullptr;
  // Without the template, or without the asset on its root, nothing is set up and Game() keeps its
  // earlier value.
  if (!game) return;
  m_game = game;
  auto params = std::make_shared<BucketGameParams>();
  // The driver holds loose frames, while the parameters expect an animation, so frames and delay
  // are wrapped here.
  auto paddle = std::make_shared<AnimatedSprite>();
  paddle->SpriteList = PaddleFrames;
  paddle->Delay = PaddleFrameDelay;
  params->PaddleAnimatedSprite = paddle;
  params->ItemFallBaseSpeed = FallSpeed;
  params->GoodImages = GoodImages;
  params->BadImages = BadImages;
  params->GoodItemBackImage = GoodBackImage;
  params->BadItemBackImage = BadBackImage;
  params->TargetScore = TargetScore;
  params->GoodItemScore = GoodItemScore;
  params->BadItemScore = BadItemScore;
  params->Difficulty = Difficulty;
  params->GoodPopClip = CatchClip;
  params->BadPopClip = DangerClip;
  params->VictoryClip = VictoryClip;
  params->PaddleSize = PaddleSize;
  params->PaddleColliderSize = ColliderSize;
  params->PaddleColliderOffset = ColliderOffset;
  params->ItemSize = ItemSize;
  params->BackItemRotationSpeed = RotationSpeed;
  params->MovimentFuzzyness = Sway;
  params->PaddleAnimatorController = AnimatorController;
  params->PadleHitTrigger = HitTrigger;
  params->PaddleTrailCenterOffset = TrailOffset;
  params->TrailParticleSystem = TrailEffect;
  params->GoodHitParticleSystem = GoodHitEffect;
  params->BadHitParticleSystem = BadHitEffect;
  // The defaults come first, as assigning them later would wipe out the font and colour set below.
  params->ScoreAttributes = BucketGameParams::DefaultScoreAttributes();
  params->ScoreAttributes.TextFont = ScoreFont;
  params->ScoreAttributes.TextColor = ScoreColor;
  game->InitializeGame(params);
  // The handlers capture nothing, so they do not depend on the driver staying alive. Events raised
  // during InitializeGame are not logged.
  game->OnGameStarted().Connect([] { engine::Log::Info("[EVENT] Game Started"); });
  game->OnGameWon().Connect([] { engine::Log::Info("[EVENT] Game Ended"); });
  game->OnItemCatch().Connect(
      [](bool bad) { engine::Log::Info(std::string("[EVENT] Catched item. Was bad: ") + (bad ? "True" : "False")); });
  game->OnItemLost().Connect(
      [](bool bad) { engine::Log::Info(std::string("[EVENT] Missed item. Was bad: ") + (bad ? "True" : "False")); });
  StartGameLater(*this, game);
}

}  // namespace vta
