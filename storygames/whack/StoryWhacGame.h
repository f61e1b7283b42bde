#pragma once
// The whack-a-mole section of a story page (page key "WhacGame"): its document fields, the resources
// loaded with the page and the builder of the game's parameters. A story's game always plays at Easy
// and cannot be lost.

#include <memory>
#include <vector>

#include "engine/io/Json.h"
#include "storygames/whack/WhacGameParams.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/model/StoryLayout.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {

class StoryWhacGame : public IStoryGame {
 public:
  struct WhacItemResource {
    StoryImageResource ItemImage;
    StoryImageResource ItemWhackedImage;
    StoryImageResource BackImage;
    VTA_FIELDS(ItemImage, ItemWhackedImage, BackImage)
  };

  std::vector<WhacItemResource> ItemsToWhac;
  StoryAudioResource WhackItemClip;
  StoryAudioResource MissItemClip;
  StoryAudioResource VictoryClip;
  // Its text is the label in front of the score.
  StoryText ScoreLabel;
  StoryGameElementSize ItemScale{1, 1};
  StoryGameElementSize BackLayerScale{1, 1};
  int TargetScore = 10;
  int ItemScorePoints = 1;
  bool ShowOnBoarding = false;

  static std::unique_ptr<StoryWhacGame> Read(const engine::JsonNode& section);

  StoryGameType GameType() const override { return StoryGameType::Whac; }
  GameParamsPtr GameParams() const override { return BuildParams(); }
  std::shared_ptr<WhacGameParams> BuildParams() const;
  std::vector<StoryImageResource*> ImageResources() override;
  std::vector<StoryAudioResource*> AudioResources() override { return {&WhackItemClip, &MissItemClip, &VictoryClip}; }
  std::vector<const StoryTextAttributes*> TextsAttributes() const override { return {&ScoreLabel.Attributes()}; }
  StoryAction OnGameLost() const override { return StoryAction::None(); }

  VTA_FIELDS(ItemsToWhac, WhackItemClip, MissItemClip, VictoryClip, ScoreLabel, ItemScale, BackLayerScale,
             TargetScore, ItemScorePoints, ShowOnBoarding)
};

}  // namespace vta
