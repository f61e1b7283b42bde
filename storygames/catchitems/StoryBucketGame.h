/*
 * Keeps one section's values as plain public members, whose initialisers are the values a new
 * object starts with, and answers the story player's questions about the game through overrides.
 * The resource and text methods return pointers into the object, so it must outlive their use.
 */
#pragma once
// The catch game's section of a story page (page key "BucketGame"): its document fields, the resources
// loaded with the page and the builder of the game's parameters. A story's catch game always plays at
// Easy and cannot be lost.

#include <memory>
#include <vector>

#include "engine/io/Json.h"
#include "storygames/catchitems/BucketGameParams.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/model/StoryLayout.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {

class StoryBucketGame : public IStoryGame {
 public:
  StoryImageResource BucketImage;
  std::vector<StoryImageResource> ItemsToCatch;
  std::vector<StoryImageResource> DangersToPrevent;
  StoryImageResource PowerBackSprite;
  StoryImageResource PowerSprite;
  StoryGameElementSize PowerSize{1, 1};
  StoryGameElementSize PowerBackSize{1, 1};
  StoryAudioResource ItemCaughtSoundEffect;
  StoryAudioResource DangerHitSoundEffect;
  StoryAudioResource VictorySoundEffect;
  StoryAudioResource PowerCollectSound;
  StoryAudioResource PowerShieldActivatedSound;
  StoryAudioResource PowerMagnetActivatedSound;
  // BuildParams passes these two on as one pair, minimum first; left at their initial values they
  // give a range from 0 to 0.
  float MinMovementFuziness = 0;
  float MaxMovementFuziness = 0;
  float ShieldRadius = 2;
  int TargetScore = 10;
  bool ShowOnBoarding = false;
  StoryGameElementSize PaddleSize{2, 2};
  StoryGameElementSize ItemSize{1, 1};
  float ItemSizeVariance = 0.25f;
  StoryText ScoreLabel;

  static std::unique_ptr<StoryBucketGame> Read(const engine::JsonNode& section);

  StoryGameType GameType() const override { return StoryGameType::Bucket; }
  // Runs the whole conversion again on each call, so a caller that needs one consistent set should
  // keep the result.
  GameParamsPtr GameParams() const override { return BuildParams(); }
  std::shared_ptr<BucketGameParams> BuildParams() const;
  std::vector<StoryImageResource*> ImageResources() override;
  std::vector<StoryAudioResource*> AudioResources() override;
  // The score label is the one text here; the pointer refers to this object's own member.
  std::vector<const StoryTextAttributes*> TextsAttributes() const override { return {&ScoreLabel.Attributes()}; }
  StoryAction OnGameLost() const override { return StoryAction::None(); }

  // A new document field needs a member, an entry in this list and, if the game is to use it, a
  // line in BuildParams.
  VTA_FIELDS(BucketImage, ItemsToCatch, DangersToPrevent, PowerBackSprite, PowerSprite, PowerSize, PowerBackSize,
             ItemCaughtSoundEffect, DangerHitSoundEffect, VictorySoundEffect, PowerCollectSound,
             PowerShieldActivatedSound, PowerMagnetActivatedSound, MinMovementFuziness, MaxMovementFuziness,
             ShieldRadius, TargetScore, ShowOnBoarding, PaddleSize, ItemSize, ItemSizeVariance, ScoreLabel)
};

}  // namespace vta
