/*
 * Carries a colouring section from its JSON to the running game. Read fills a new object from the
 * section, the two resource methods hand out pointers to the pictures and sounds that are really
 * given, and BuildParams starts from the default parameters and converts the section's fields into
 * them.
 */
#include "storygames/colouring/StoryDrawingActivityGame.h"

#include "storygames/kit/StoryConversionExtensions.h"

namespace vta {

using namespace StoryConversionExtensions;

std::unique_ptr<StoryDrawingActivityGame> StoryDrawingActivityGame::Read(const engine::JsonNode& section) {
  auto game = std::make_unique<StoryDrawingActivityGame>();
  engine::json::Read(section, *game);
  return game;
}

std::shared_ptr<DAGameParams> StoryDrawingActivityGame::BuildParams() const {
  auto params = DAGameParams::GetDefault();
  params->ColoringPage = ToSpriteIfGiven(ColoringPage);
  params->RubberIcon = ToSprite(RubberIcon);
  params->BucketIcon = ToSprite(BucketIcon);
  // A pointer to the section's own list, not a copy: the section has to outlive the parameters,
  // and a colour changed through it is still changed at the next BuildParams.
  params->ColorPalette = &ColorPalette;
  params->SelectedButtonColor = SelectedButtonColor;
  params->PaintBucketSound = ToAudioClip(PaintBucketSound);
  params->EraseSound = ToAudioClip(EraseSound);
  params->ChooseColorSound = ToAudioClip(ChooseColorSound);
  params->MixColorSound = ToAudioClip(MixColorSound);
  params->BucketToolSize = ToVector2(BucketToolSize);
  params->RubberToolSize = ToVector2(RubberToolSize);
  params->ToolsHorizontalSpacing = ToolsHorizontalSpacing;
  return params;
}

// The pointers lead into this object and are good only while it lives. Empty resources are left
// out, so a section with just a bucket icon gives a list of one.
std::vector<StoryImageResource*> StoryDrawingActivityGame::ImageResources() {
  std::vector<StoryImageResource*> images;
  for (StoryImageResource* image : {&ColoringPage, &RubberIcon, &BucketIcon})
    if (!image->IsEmpty()) images.push_back(image);
  return images;
}

std::vector<StoryAudioResource*> StoryDrawingActivityGame::AudioResources() {
  std::vector<StoryAudioResource*> sounds;
  for (StoryAudioResource* sound : {&PaintBucketSound, &EraseSound, &ChooseColorSound, &MixColorSound})
    if (!sound->IsEmpty()) sounds.push_back(sound);
  return sounds;
}

}  // namespace vta
