#pragma once
// Runs the jigsaw without a story, for its developers: the game from its template with a picture and
// sounds of the driver's own (no scramble sound, no hint), its events logged, started 0.015 s later.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "storygames/jigsaw/JigsawPuzzleGameParams.h"
#include "storygames/jigsaw/JigsawTemplate.h"

namespace vta {

class JigsawPuzzleGameAsset;

class JigsawPuzzleGameDriver : public engine::Component {
 public:
  int PuzzleColumns = 3;
  int PuzzleRows = 3;
  std::string GameTemplate = kJigsawTemplate;
  std::shared_ptr<engine::Sprite> PuzzleImage;
  float BackgroundTransparency = 0.25f;
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  std::shared_ptr<engine::AudioClip> PickPieceSound, MatchPieceSound, MoveBackPieceSound, CompletePuzzleSound;

  JigsawPuzzleGameAsset* Game() const { return m_game.Get(); }

  void Start() override;

 private:
  engine::Ref<JigsawPuzzleGameAsset> m_game;
};

}  // namespace vta
