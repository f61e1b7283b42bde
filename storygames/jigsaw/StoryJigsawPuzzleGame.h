#pragma once
// The jigsaw section of a story page (page key "JigsawPuzzleGame"): its document fields, the resources
// loaded with the page and the builder of the game's parameters. The game cannot be lost.

#include <memory>
#include <vector>

#include "engine/io/Json.h"
#include "storygames/jigsaw/JigsawPuzzleGameParams.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {

class StoryJigsawPuzzleGame : public IStoryGame {
 public:
  // Clamped to 2..8 by the store; the document's 0 (an absent key) plays as 2.
  int PuzzleColumns = 0;
  int PuzzleRows = 0;
  StoryImageResource PuzzleImage;
  float BackgroundTransparency = 0.25f;
  StoryAudioResource PickPieceSound;
  StoryAudioResource MatchPieceSound;
  StoryAudioResource MoveBackPieceSound;
  StoryAudioResource CompletePuzzleSound;
  StoryAudioResource ScramblePuzzleSound;
  bool ShowOnBoarding = false;

  static std::unique_ptr<StoryJigsawPuzzleGame> Read(const engine::JsonNode& section);

  StoryGameType GameType() const override { return StoryGameType::JigsawPuzzle; }
  GameParamsPtr GameParams() const override { return BuildParams(); }
  std::shared_ptr<JigsawPuzzleGameParams> BuildParams() const;
  std::vector<StoryImageResource*> ImageResources() override { return {&PuzzleImage}; }
  std::vector<StoryAudioResource*> AudioResources() override;
  std::vector<const StoryTextAttributes*> TextsAttributes() const override { return {}; }
  StoryAction OnGameLost() const override { return StoryAction::None(); }

  VTA_FIELDS(PuzzleColumns, PuzzleRows, PuzzleImage, BackgroundTransparency, PickPieceSound, MatchPieceSound,
             MoveBackPieceSound, CompletePuzzleSound, ScramblePuzzleSound, ShowOnBoarding)
};

}  // namespace vta
