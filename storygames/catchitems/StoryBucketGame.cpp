/*
 * Converts a catch game section from its document form into the parameters the game runs on. Read
 * fills an object from JSON, the two resource methods hand out pointers to its images and sounds,
 * and BuildParams converts those same members, so resources should be loaded before it is called.
 */
#include "storygames/catchitems/StoryBucketGame.h"

#include "storygames/kit/StoryConversionExtensions.h"

namespace vta {

using namespace StoryConversionExtensions;

std::unique_ptr<StoryBucketGame> StoryBucketGame::Read(const engine::JsonNode& section) {
  auto game = std::make_unique<StoryBucketGame>();
  engine::json::Read(section, *game);
  return game;
}

// Starts from the default parameters. Values fetched through an "IfGiven" call replace a default
// when they yield something; the others overwrite it regardless.
std::shared_ptr<BucketGameParams> StoryBucketGame::BuildParams() const {
  auto params = BucketGameParams::GetDefault();
  params->Difficulty = MinigameDifficulty::Easy;
  params->PaddleAnimatedSprite = ToAnimatedSprite(BucketImage);
  // Pictures are appended in document order to whatever the default list holds.
  for (const auto& image : ItemsToCatch) params->GoodImages.push_back(ToAnimatedSprite(image));
  for (const auto& image : DangersToPrevent) params->BadImages.push_back(ToAnimatedSprite(image));
  if (auto back = ToAnimatedSpriteIfGiven(PowerBackSprite)) params->PowerBackSprite = back;
  if (auto picture = ToSpriteIfGiven(PowerSprite)) params->PowerSprite = picture;
  params->GoodPopClip = ToAudioClip(ItemCaughtSoundEffect);
  params->BadPopClip = ToAudioClip(DangerHitSoundEffect);
  params->VictoryClip = ToAudioClip(VictorySoundEffect);
  if (auto clip = ToAudioClipIfGiven(PowerShieldActivatedSound)) params->PowerShieldActivatedSound = clip;
  if (auto clip = ToAudioClipIfGiven(PowerMagnetActivatedSound)) params->PowerMagnetActivatedSound = clip;
  if (auto clip = ToAudioClipIfGiven(PowerCollectSound)) params->PowerCollectedSound = clip;
  params->TargetScore = TargetScore;
  params->ScoreAttributes = ToGameTextAttributes(ScoreLabel);
  params->PaddleSize = ToVector2(PaddleSize);
  params->ItemSize = ToVector2(ItemSize);
  params->MovimentFuzzyness = {MinMovementFuziness, MaxMovementFuziness};
  params->ShowOnBoarding = ShowOnBoarding;
  params->PowerUpSize = ToVector2(PowerSize);
  params->PowerUpBackSize = ToVector2(PowerBackSize);
  params->ItemSizeVariance = ItemSizeVariance;
  params->ShieldRadius = ShieldRadius;
  return params;
}

// The pointers lead into this object and its vectors, so they hold while it lives and the lists
// are not resized. An empty bucket picture is left out, but the power pictures are listed even
// when empty. A bucket, three items and two dangers give 1 + 3 + 2 + 2 = 8 entries.
std::vector<StoryImageResource*> StoryBucketGame::ImageResources() {
  std::vector<StoryImageResource*> images;
  if (!BucketImage.IsEmpty()) images.push_back(&BucketImage);
  for (auto& image : ItemsToCatch) images.push_back(&image);
  for (auto& image : DangersToPrevent) images.push_back(&image);
  images.push_back(&PowerBackSprite);
  images.push_back(&PowerSprite);
  return images;
}

// Empty sounds are skipped, so the result may be an empty list.
std::vector<StoryAudioResource*> StoryBucketGame::AudioResources() {
  std::vector<StoryAudioResource*> sounds;
  for (StoryAudioResource* sound : {&ItemCaughtSoundEffect, &DangerHitSoundEffect, &VictorySoundEffect,
                                    &PowerMagnetActivatedSound, &PowerShieldActivatedSound, &PowerCollectSound})
    if (!sound->IsEmpty()) sounds.push_back(sound);
  return sounds;
}

}  // namespace vta
