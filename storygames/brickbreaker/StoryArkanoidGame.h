/*
 * Keeps the page section as public fields with defaults and answers the IStoryGame queries
 * straight from them. Read creates the object, OnAfterDeserialize settles old against new fields,
 * and BuildParams makes the record the game receives. The image, audio and text lists hand out
 * pointers to the fields themselves, so the object has to outlive their users.
 */
#pragma once
// The brick-breaker section of a story page (page key "ArkanoidGame"): its document fields with their
// defaults, the repair older documents get after reading, the resources loaded with the page, and the
// builder of the game's parameter record.

#include <memory>
#include <vector>

#include "engine/io/Json.h"
#include "engine/media/images/Gradient.h"
#include "storygames/brickbreaker/ArkanoidGameParams.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/model/StoryActions.h"
#include "storyplayer/model/StoryLayout.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {

// One block kind in the document.
struct ArkanoidBlockResource {
  StoryImageResource BlockImageResource;
  StoryImageResource BlockFrontLayerResource;
  StoryImageResource DamagedImageResource;
  // The default is 0, so code that builds a block itself has to set it, as the repair does with 1.
  int HealthPoints = 0;
  engine::Color BlockColor = engine::Color::White();
  bool IsIndestructible = false;

  ArkanoidBlockInfo GetBlockInfo() const;

  // Names each data member of the struct; a new document field has to be added here as well as
  // declared.
  VTA_FIELDS(BlockImageResource, BlockFrontLayerResource, DamagedImageResource, HealthPoints, BlockColor,
             IsIndestructible)
};

class StoryArkanoidGame : public IStoryGame {
 public:
  // Compiled in and absent from VTA_FIELDS, so it isn't a document field; BuildParams copies it
  // into the record as BallDirectionModifier.
  static constexpr float BALL_DIR_MODIFIER = 2.0f;

  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  std::vector<ArkanoidBlockResource> BlocksList;
  StoryImageResource PaddleImage;
  StoryImageResource BallImage;
  StoryImageResource PowerUpSprite;
  StoryImageResource PowerUpBackSprite;
  StoryAudioResource BallHitWallSound;
  StoryAudioResource BallHitPaddleSound;
  StoryAudioResource BallLaunchedSound;
  StoryAudioResource BlockHitSound;
  StoryAudioResource BlockDestroyedSound;
  StoryAudioResource PowerUpPickupSound;
  StoryAudioResource ProjectileImpactSound;
  StoryAudioResource ProjectileLaunchSound;
  StoryAudioResource LostBallSound;
  StoryAudioResource VictorySound;
  StoryAudioResource DefeatSound;
  StoryImageResource LifeOn;
  StoryImageResource LifeOff;
  StoryTextAttributes ScoreAttributes;
  StoryGameElementSize PaddleSize{2, 0.5f};
  StoryGameElementSize BlockSize{1, 1};
  StoryGameElementSize ProjectileSize{1, 1};
  // Handed back by OnGameLost and not part of the parameter record; a lost game answers with a
  // page reload unless another action is set.
  StoryAction OnGameLostAction = StoryAction::ReloadPage();
  // The numbers from here to TimeBetweenPowerUpDrops go into the record unchanged, so what is set
  // here is what the game receives.
  float BallRadius = 0.35f;
  float PaddleVerticalOffset = 0.1f;
  int Lives = 3;
  int ItemScore = 1;
  int MaxNumberIndestructibleBlocks = 0;
  int MaxNumberEmptyBlocks = 0;
  float TimeBetweenPowerUpDrops = 10;
  engine::Gradient BallTrailGradient;
  bool ShowOnBoarding = false;
  // Older forms, read only by the repair after reading.
  std::vector<StoryImageResource> BlockImages;
  // Stands in for the paddle, wall and block hit sounds where those are empty; BlockDestroyedSound
  // has no such fallback.
  StoryAudioResource BallColisionSound;

  static std::unique_ptr<StoryArkanoidGame> Read(const engine::JsonNode& section);

  StoryGameType GameType() const override { return StoryGameType::Arkanoid; }
  GameParamsPtr GameParams() const override;
  // Does the work behind GameParams but keeps the concrete type. Each call makes a new record with
  // its own block list.
  std::shared_ptr<ArkanoidGameParams> BuildParams() const;
  // Not const, since the returned pointers give write access to the resources.
  std::vector<StoryImageResource*> ImageResources() override;
  std::vector<StoryAudioResource*> AudioResources() override;
  std::vector<const StoryTextAttributes*> TextsAttributes() const override { return {&ScoreAttributes}; }
  StoryAction OnGameLost() const override { return OnGameLostAction; }

  void OnAfterDeserialize();
  VTA_FIELDS(Difficulty, BlocksList, PaddleImage, BallImage, PowerUpSprite, PowerUpBackSprite, BallHitWallSound,
             BallHitPaddleSound, BallLaunchedSound, BlockHitSound, BlockDestroyedSound, PowerUpPickupSound,
             ProjectileImpactSound, ProjectileLaunchSound, LostBallSound, VictorySound, DefeatSound, LifeOn,
             LifeOff, ScoreAttributes, PaddleSize, BlockSize, ProjectileSize, OnGameLostAction, BallRadius,
             PaddleVerticalOffset, Lives, ItemScore, MaxNumberIndestructibleBlocks, MaxNumberEmptyBlocks,
             TimeBetweenPowerUpDrops, BallTrailGradient, ShowOnBoarding, BlockImages, BallColisionSound)
};

}  // namespace vta
