/*
 * Turns a page's tile-swap section into run-time parameters: Read fills the document fields from
 * JSON, AudioResources names the sounds to load, and BuildParams converts everything into a
 * parameter record.
 */
#include "storygames/tileswap/StorySlidePuzzleGame.h"

#include "storygames/kit/StoryConversionExtensions.h"

namespace vta {

using namespace StoryConversionExtensions;

std::unique_ptr<StorySlidePuzzleGame> StorySlidePuzzleGame::Read(const engine::JsonNode& section) {
  auto game = std::make_unique<StorySlidePuzzleGame>();
  engine::json::Read(section, *game);
  return game;
}

std::shared_ptr<SlidePuzzleGameParams> StorySlidePuzzleGame::BuildParams() const {
  auto params = SlidePuzzleGameParams::GetDefault();
  // The sizes pass through as written in the document; the store's LoadAssets limits them later.
  params->PuzzleColumns = PuzzleColumns;
  params->PuzzleRows = PuzzleRows;
  params->PuzzleImage = ToSprite(PuzzleImage);
  params->BackgroundTransparency = BackgroundTransparency;
  params->PieceBorderColor = PieceBorderColor;
  params->ChoosePieceSound = ToAudioClipIfGiven(ChoosePieceSound);
  params->SlidePieceSound = ToAudioClipIfGiven(SlidePieceSound);
  params->CompletePuzzleSound = ToAudioClipIfGiven(CompletePuzzleSound);
  params->ScramblePuzzleSound = ToAudioClipIfGiven(ScramblePuzzleSound);
  params->ShowOnBoarding = ShowOnBoarding;
  return params;
}

std::vector<StoryAudioResource*> StorySlidePuzzleGame::AudioResources() {
  std::vector<StoryAudioResource*> sounds;
  // Sounds left empty are skipped. The pointers refer to this object's own fields, so they must
  // not outlive it.
  for (StoryAudioResource* sound : {&ChoosePieceSound, &SlidePieceSound, &CompletePuzzleSound, &ScramblePuzzleSound})
    if (!sound->IsEmpty()) sounds.push_back(sound);
  return sounds;
}

}  // namespace vta
