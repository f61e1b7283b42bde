/*
 * Turns the parsed card-pairs section into the parameters the game runs on, and lists the pictures
 * and sounds it refers to. Read fills the fields from JSON. BuildParams starts from the default
 * parameters and overwrites them with the converted fields, while the two resource lists point at
 * the same fields that BuildParams converts.
 */
#include "storygames/cardpairs/StoryMemoryGame.h"

#include "storygames/kit/StoryConversionExtensions.h"

namespace vta {

using namespace StoryConversionExtensions;

std::unique_ptr<StoryMemoryGame> StoryMemoryGame::Read(const engine::JsonNode& section) {
  auto game = std::make_unique<StoryMemoryGame>();
  engine::json::Read(section, *game);
  return game;
}

std::shared_ptr<MemGameParams> StoryMemoryGame::BuildParams() const {
  auto params = MemGameParams::GetDefault();
  params->MatchClip = ToAudioClip(CorrectMatchSoundEffect);
  params->WrongClip = ToAudioClip(WrongMatchSoundEffect);
  params->VictoryClip = ToAudioClip(VictorySoundEffect);
  params->TurnClip = ToAudioClip(TurnSoundEffect);
  // The power sounds and power-up pictures go through the IfGiven conversions, as a page may leave
  // them out.
  params->PowerShowSequenceActivatedSound = ToAudioClipIfGiven(PowerShowSequenceActivatedSound);
  params->PowerShowPairActivatedSound = ToAudioClipIfGiven(PowerShowPairActivatedSound);
  params->PowerCollectedSound = ToAudioClipIfGiven(PowerCollectSound);
  params->CardBackSprite = ToSprite(BackImage);
  // Appends in document order to the list that came with the default parameters.
  for (const auto& image : CardImages) params->CardImages.push_back(ToSprite(image));
  params->PowerUpBackSprite = ToAnimatedSpriteIfGiven(PowerUpBackSprite);
  params->PowerUpSprite = ToSpriteIfGiven(PowerUpSprite);
  params->CellSize = ToVector2(CardSize);
  params->CellSpacing = ToVector2(CardSpacing);
  params->ShowOnBoarding = ShowOnBoarding;
  params->Difficulty = Difficulty;
  params->PowerUpSize = ToVector2(PowerUpSize);
  params->PowerUpBackSize = ToVector2(PowerUpBackSize);
  return params;
}

// The pointers lead into this object, so they hold only while it lives and CardImages is not
// resized.
std::vector<StoryImageResource*> StoryMemoryGame::ImageResources() {
  std::vector<StoryImageResource*> images;
  for (auto& image : CardImages) images.push_back(&image);
  images.push_back(&BackImage);
  images.push_back(&PowerUpBackSprite);
  images.push_back(&PowerUpSprite);
  return images;
}

std::vector<StoryAudioResource*> StoryMemoryGame::AudioResources() {
  std::vector<StoryAudioResource*> sounds;
  // Sounds without content are left out here, whereas ImageResources lists its pictures
  // unfiltered.
  for (StoryAudioResource* sound : {&CorrectMatchSoundEffect, &TurnSoundEffect, &VictorySoundEffect,
                                    &WrongMatchSoundEffect, &PowerShowSequenceActivatedSound,
                                    &PowerShowPairActivatedSound, &PowerCollectSound})
    if (!sound->IsEmpty()) sounds.push_back(sound);
  return sounds;
}

}  // namespace vta
