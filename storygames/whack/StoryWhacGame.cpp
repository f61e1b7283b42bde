/*
 * Turns a page's whack-a-mole section into run-time parameters: Read fills the document fields
 * from JSON, ImageResources lists the pictures to load, and BuildParams converts items, sounds,
 * score style and scales.
 */
#include "storygames/whack/StoryWhacGame.h"

#include "storygames/kit/StoryConversionExtensions.h"

namespace vta {

using namespace StoryConversionExtensions;

std::unique_ptr<StoryWhacGame> StoryWhacGame::Read(const engine::JsonNode& section) {
  auto game = std::make_unique<StoryWhacGame>();
  engine::json::Read(section, *game);
  return game;
}

std::shared_ptr<WhacGameParams> StoryWhacGame::BuildParams() const {
  auto params = WhacGameParams::GetDefault();
  // At Easy the board spawns an item every 2 s, its longest interval.
  params->Difficulty = MinigameDifficulty::Easy;
  // The braces fill WhackItem in its declared order: picture, tapped picture, back layer.
  for (const WhacItemResource& item : ItemsToWhac)
    params->ItemsSprites.push_back(
        {ToAnimatedSprite(item.ItemImage), ToAnimatedSpriteIfGiven(item.ItemWhackedImage), ToAnimatedSpriteIfGiven(item.BackImage)});
  params->WhackItemClip = ToAudioClip(WhackItemClip);
  params->MissItemClip = ToAudioClip(MissItemClip);
  params->VictoryClip = ToAudioClip(VictoryClip);
  params->TargetScore = TargetScore;
  params->ItemScorePoints = ItemScorePoints;
  params->ShowOnBoarding = ShowOnBoarding;
  params->ScoreAttributes = ToGameTextAttributes(ScoreLabel);
  params->ItemScale = ToVector2(ItemScale);
  params->BackLayerScale = ToVector2(BackLayerScale);
  return params;
}

std::vector<StoryImageResource*> StoryWhacGame::ImageResources() {
  std::vector<StoryImageResource*> images;
  for (WhacItemResource& item : ItemsToWhac) {
    // The item picture is listed even without an address. These pointers lead into ItemsToWhac, so
    // adding or removing items afterwards can invalidate them.
    images.push_back(&item.ItemImage);
    // Both follow the item picture's address, not their own.
    if (!item.ItemImage.URL.empty()) {
      images.push_back(&item.ItemWhackedImage);
      images.push_back(&item.BackImage);
    }
  }
  return images;
}

}  // namespace vta
