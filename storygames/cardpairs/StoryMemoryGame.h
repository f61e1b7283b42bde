/*
 * Holds one card-pairs section as plain data between reading and play. Read creates the object and
 * fills it, the resource methods give out pointers to its own fields, and GameParams converts
 * those fields for the game. The initial values below are what Read starts from.
 */
#pragma once
// The card-pairs section of a story page (page key "MemoryGame"): its document fields, the resources
// loaded with the page and the builder of the game's parameters. A lost game changes nothing: the game
// cannot be lost.

#include <memory>
#include <vector>

#include "engine/io/Json.h"
#include "storygames/cardpairs/MemGameParams.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/model/StoryLayout.h"
#include "storyplayer/model/StoryResources.h"

namespace vta {

class StoryMemoryGame : public IStoryGame {
 public:
  // A section that does not set the difficulty keeps Easy.
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  StoryAudioResource CorrectMatchSoundEffect;
  StoryAudioResource WrongMatchSoundEffect;
  StoryAudioResource VictorySoundEffect;
  StoryAudioResource TurnSoundEffect;
  StoryAudioResource PowerCollectSound;
  StoryAudioResource PowerShowSequenceActivatedSound;
  StoryAudioResource PowerShowPairActivatedSound;
  std::vector<StoryImageResource> CardImages;
  StoryImageResource BackImage;
  StoryImageResource PowerUpBackSprite;
  StoryImageResource PowerUpSprite;
  StoryGameElementSize PowerUpSize{1, 1};
  StoryGameElementSize PowerUpBackSize{1, 1};
  bool ShowOnBoarding = false;
  // Card size and spacing are in the canvas's units, whereas the power-up sizes above belong to
  // world sprites, hence 150 here and 1 there.
  StoryGameElementSize CardSize{150, 150};
  StoryGameElementVector CardSpacing{5, 5};

  static std::unique_ptr<StoryMemoryGame> Read(const engine::JsonNode& section);

  StoryGameType GameType() const override { return StoryGameType::Memory; }
  // The same result as BuildParams, seen through the general interface; call BuildParams where the
  // memory game's own type is needed.
  GameParamsPtr GameParams() const override { return BuildParams(); }
  std::shared_ptr<MemGameParams> BuildParams() const;
  std::vector<StoryImageResource*> ImageResources() override;
  std::vector<StoryAudioResource*> AudioResources() override;
  std::vector<const StoryTextAttributes*> TextsAttributes() const override { return {}; }
  StoryAction OnGameLost() const override { return StoryAction::None(); }

  // Names all the document fields declared above; a new field has to be added here as well.
  VTA_FIELDS(Difficulty, CorrectMatchSoundEffect, WrongMatchSoundEffect, VictorySoundEffect, TurnSoundEffect,
             PowerCollectSound, PowerShowSequenceActivatedSound, PowerShowPairActivatedSound, CardImages, BackImage,
             PowerUpBackSprite, PowerUpSprite, PowerUpSize, PowerUpBackSize, ShowOnBoarding, CardSize, CardSpacing)
};

}  // namespace vta
