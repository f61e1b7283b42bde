#pragma once
// Runs the catch game without a story, for its developers: the game from its template with sprites,
// clips and sizes of the driver's own, its events logged, started 2 s later.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "storygames/catchitems/BucketGameParams.h"

namespace vta {

class BucketGameAsset;

class BucketGameDriver : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> PaddleFrames;
  float PaddleFrameDelay = 0.1f;
  float FallSpeed = 200;
  std::vector<std::shared_ptr<AnimatedSprite>> GoodImages, BadImages;
  std::shared_ptr<engine::Sprite> GoodBackImage, BadBackImage;
  int TargetScore = 10;
  int GoodItemScore = 1;
  int BadItemScore = 1;
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  std::shared_ptr<engine::AudioClip> CatchClip, DangerClip, VictoryClip;
  engine::Vector2 PaddleSize{1, 2};
  engine::Vector2 ColliderSize{1, 1};
  engine::Vector2 ColliderOffset{0, 0};
  engine::Vector2 ItemSize{1, 1};
  RandomValue RotationSpeed, Sway;
  std::shared_ptr<engine::AnimatorController> AnimatorController;
  std::string HitTrigger;
  engine::Vector2 TrailOffset{0, 0.2f};
  std::string TrailEffect, GoodHitEffect, BadHitEffect;
  std::string ScoreFont;
  engine::Color ScoreColor = engine::Color(0, 0, 0, 1);

  BucketGameAsset* Game() const { return m_game.Get(); }
  // Builds and initializes the game, and starts it 2 s later.
  void StartDriver();

 private:
  engine::Ref<BucketGameAsset> m_game;
};

}  // namespace vta
