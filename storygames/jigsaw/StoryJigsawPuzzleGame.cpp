/*
 * Reads a page's jigsaw section and turns it into the parameters the game runs on. Read fills the
 * fields, BuildParams copies them over a default parameter set and converts the image and sounds,
 * and AudioResources lists the sounds that are present.
 */
#include "storygames/jigsaw/StoryJigsawPuzzleGame.h"

#include "storygames/kit/StoryConversionExtensions.h"

namespace vta {

using namespace StoryConversionExtensions;

std::unique_ptr<StoryJigsawPuzzleGame> StoryJigsawPuzzleGame::Read(const engine::JsonNode& section) {
  auto game = std::make_unique<StoryJigsawPuzzleGame>();
  engine::json::Read(section, *game);
  return game;
}

std::shared_ptr<JigsawPuzzleGameParams> StoryJigsawPuzzleGame::BuildParams() const {
  // Starting from the defaults means that a parameter not assigned below keeps its default value.
  auto params = JigsawPuzzleGameParams::GetDefault();
  params->PuzzleColumns = PuzzleColumns;
  params->PuzzleRows = PuzzleRows;
  params->BackgroundTransparency = BackgroundTransparency;
  params->ShowOnBoarding = ShowOnBoarding;
  params->PuzzleImage = ToSprite(PuzzleImage);
  params->PickPieceSound = ToAudioClipIfGiven(PickPieceSound);
  params->MatchPieceSound = ToAudioClipIfGiven(MatchPieceSound);
  params->MoveBackPieceSound = ToAudioClipIfGiven(MoveBackPieceSound);
  params->CompletePuzzleSound = ToAudioClipIfGiven(CompletePuzzleSound);
  params->ScramblePuzzleSound = ToAudioClipIfGiven(ScramblePuzzleSound);
  return params;
}

// The pointers lead to this object's own fields, so they are valid only while the game lives. The
// order is fixed, and empty sounds are left out.
std::vector<StoryAudioResource*> StoryJigsawPuzzleGame::AudioResources() {
  std::vector<StoryAudioResource*> sounds;
  for (StoryAudioResource* sound :
       {&PickPieceSound, &MatchPieceSound, &MoveBackPieceSound, &CompletePuzzleSound, &ScramblePuzzleSound})
    if (!sound->IsEmpty()) sounds.push_back(sound);
  return sounds;
}

}  // namespace vta
