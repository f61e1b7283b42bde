#pragma once
// The tile-swap section of a story page (page key "SlidePuzzleGame"): its document fields, the resources
// loaded with the page and the builder of the game's parameters. The game cannot be lost.

#include <memory>
#include <vector>

#include "engine/io/Json.h"
#include "engine/math/Math.h"
#include "storygames/tileswap/SlidePuzzleGameParams.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {

class StorySlidePuzzleGame : public IStoryGame {
 public:
  // Played within 2..10; the document's 0 (an absent key) plays as 2.
  int PuzzleColumns = 0;
  int PuzzleRows = 0;
  StoryImageResource PuzzleImage;
  float BackgroundTransparency = 0.25f;
  engine::Color PieceBorderColor{0.5f, 0.5f, 0.5f, 1};
  StoryAudioResource ChoosePieceSound;
  StoryAudioResource SlidePieceSound;
  StoryAudioResource CompletePuzzleSound;
  StoryAudioResource ScramblePuzzleSound;
  bool ShowOnBoarding = false;

  static std::unique_ptr<StorySlidePuzzleGame> Read(const engine::JsonNode& section);

  StoryGameType GameType() const override { return StoryGameType::SlidePuzzle; }
  GameParamsPtr GameParams() const override { return BuildParams(); }
  std::shared_ptr<SlidePuzzleGameParams> BuildParams() const;
  std::vector<StoryImageResource*> ImageResources() override { return {&PuzzleImage}; }
  std::vector<StoryAudioResource*> AudioResources() override;
  std::vector<const StoryTextAttributes*> TextsAttributes() const override { return {}; }
  StoryAction OnGameLost() const override { return StoryAction::None(); }

  VTA_FIELDS(PuzzleColumns, PuzzleRows, PuzzleImage, BackgroundTransparency, PieceBorderColor, ChoosePieceSound,
             SlidePieceSound, CompletePuzzleSound, ScramblePuzzleSound, ShowOnBoarding)
};

}  // namespace vta
