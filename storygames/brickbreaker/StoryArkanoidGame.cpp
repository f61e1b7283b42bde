/*
 * Turns the brick-breaker section of a story page into the parameter record the game runs on. Read
 * fills the fields, OnAfterDeserialize carries older fields over into the current ones, and
 * BuildParams converts the result into sprites, clips, sizes and numbers. The resource lists and
 * BuildParams look only at the current fields, so the repair has to come before them.
 */
#include "storygames/brickbreaker/StoryArkanoidGame.h"

#include "storygames/kit/StoryConversionExtensions.h"

namespace vta {

using namespace StoryConversionExtensions;

// Makes a fresh record on each call, so BuildParams can fill its own freely. BuildParams replaces
// ScoreAttributes as a whole, so the text defaults set here remain only for a caller that uses the
// record as it comes.
std::shared_ptr<ArkanoidGameParams> ArkanoidGameParams::GetDefault() {
  auto params = std::make_shared<ArkanoidGameParams>();
  params->ScoreAttributes.FontSize = 30;
  params->ScoreAttributes.TextColor = engine::Color(0, 0, 0, 1);
  params->ScoreAttributes.DefaultText = "Score: ";
  return params;
}

ArkanoidBlockInfo ArkanoidBlockResource::GetBlockInfo() const {
  ArkanoidBlockInfo info;
  info.BlockImage = ToSprite(BlockImageResource);
  // The front layer and damaged image may be unset, as they are on blocks made from BlockImages,
  // hence the IfGiven conversion; the block image takes the plain one.
  info.FrontLayer = ToSpriteIfGiven(BlockFrontLayerResource);
  info.DamagedImage = ToSpriteIfGiven(DamagedImageResource);
  info.Health = HealthPoints;
  info.BlockColor = BlockColor;
  info.Indestructible = IsIndestructible;
  return info;
}

std::unique_ptr<StoryArkanoidGame> StoryArkanoidGame::Read(const engine::JsonNode& section) {
  auto game = std::make_unique<StoryArkanoidGame>();
  engine::json::Read(section, *game);
  return game;
}

void StoryArkanoidGame::OnAfterDeserialize() {
  // BlockImages counts only when BlocksList is empty: three old images give three blocks of one
  // health point each, while a single entry in BlocksList makes the old images ignored. Running
  // the repair twice adds nothing.
  if (BlocksList.empty() && !BlockImages.empty()) {
    for (const auto& image : BlockImages) {
      ArkanoidBlockResource block;
      block.BlockImageResource = image;
      block.HealthPoints = 1;
      BlocksList.push_back(std::move(block));
    }
  }
  if (!BallColisionSound.IsEmpty()) {
    // Fills gaps only, so a sound named in a newer field wins over the shared one.
    for (StoryAudioResource* sound : {&BallHitPaddleSound, &BallHitWallSound, &BlockHitSound})
      if (sound->IsEmpty()) *sound = BallColisionSound;
  }
}

GameParamsPtr StoryArkanoidGame::GameParams() const { return BuildParams(); }

std::shared_ptr<ArkanoidGameParams> StoryArkanoidGame::BuildParams() const {
  auto params = ArkanoidGameParams::GetDefault();
  params->BallSprite = ToAnimatedSprite(BallImage);
  params->BlockList = std::make_shared<std::vector<ArkanoidBlockInfo>>();
  for (const auto& block : BlocksList) params->BlockList->push_back(block.GetBlockInfo());
  params->PaddleSprite = ToAnimatedSprite(PaddleImage);
  params->PowerUpSprite = ToSpriteIfGiven(PowerUpSprite);
  params->BackPowerUpSprite = ToAnimatedSpriteIfGiven(PowerUpBackSprite);

  params->BallHitPaddleClip = ToAudioClip(BallHitPaddleSound);
  params->BlockHitClip = ToAudioClip(BlockHitSound);
  params->BallHitWallClip = ToAudioClip(BallHitWallSound);
  params->BlockDestroyedClip = ToAudioClip(BlockDestroyedSound);
  params->DefeatClip = ToAudioClip(DefeatSound);
  params->LostBallClip = ToAudioClip(LostBallSound);
  params->BallLaunchedClip = ToAudioClip(BallLaunchedSound);
  params->VictoryClip = ToAudioClip(VictorySound);
  params->ProjectileImpactClip = ToAudioClipIfGiven(ProjectileImpactSound);
  params->ProjectileLauchClip = ToAudioClipIfGiven(ProjectileLaunchSound);
  params->PowerUpPickupClip = ToAudioClipIfGiven(PowerUpPickupSound);

  params->PaddleSize = ToVector2(PaddleSize);
  params->BlockSize = ToVector2(BlockSize);
  params->ProjectileSize = ToVector2(ProjectileSize);
  params->LifeOn = ToSprite(LifeOn);
  params->LifeOff = ToSprite(LifeOff);

  params->PaddleVerticalOffset = PaddleVerticalOffset;
  params->BallRadius = BallRadius;
  params->Lives = Lives;
  params->ItemScore = ItemScore;
  params->TimeBetweenPowerUpDrops = TimeBetweenPowerUpDrops;
  params->MaxNumberIndestructibleBlocks = MaxNumberIndestructibleBlocks;
  params->MaxNumberEmptyBlocks = MaxNumberEmptyBlocks;
  params->Difficulty = Difficulty;
  params->BallTrailGradient = BallTrailGradient;
  params->ShowOnBoarding = ShowOnBoarding;
  params->ScoreAttributes = ToGameTextAttributes(ScoreAttributes);
  params->BallDirectionModifier = BALL_DIR_MODIFIER;
  return params;
}

// The pointers lead into this object and into the elements of BlocksList, so they hold only while
// the game lives and the list isn't resized. Unset images are listed too: two blocks give 4 + 6 +
// 2 = 12 entries.
std::vector<StoryImageResource*> StoryArkanoidGame::ImageResources() {
  std::vector<StoryImageResource*> images{&PaddleImage, &BallImage, &PowerUpSprite, &PowerUpBackSprite};
  for (auto& block : BlocksList) {
    images.push_back(&block.BlockImageResource);
    images.push_back(&block.DamagedImageResource);
    images.push_back(&block.BlockFrontLayerResource);
  }
  images.push_back(&LifeOn);
  images.push_back(&LifeOff);
  return images;
}

std::vector<StoryAudioResource*> StoryArkanoidGame::AudioResources() {
  std::vector<StoryAudioResource*> sounds{&BallHitWallSound, &BallHitPaddleSound, &BallLaunchedSound,
                                          &BlockHitSound,    &BlockDestroyedSound, &LostBallSound};
  // These five are listed only when set; with VictorySound as the sole one, the list has seven
  // entries.
  for (StoryAudioResource* optional :
       {&PowerUpPickupSound, &ProjectileLaunchSound, &ProjectileImpactSound, &VictorySound, &DefeatSound})
    if (!optional->IsEmpty()) sounds.push_back(optional);
  return sounds;
}

}  // namespace vta
