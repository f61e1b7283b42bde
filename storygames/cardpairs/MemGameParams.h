#pragma once
// The card-pairs game's run-time parameters, its actions and its store's events.

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "framework/Flux/FluxInterfaces.h"
#include "storygames/kit/AnimatedSprite.h"
#include "storyplayer/games/IGameParams.h"
#include "storyplayer/games/MiniGameState.h"

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace vta {

class MemGameParams : public IGameParams {
 public:
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  std::shared_ptr<engine::AudioClip> MatchClip, WrongClip, VictoryClip, TurnClip;
  std::shared_ptr<engine::AudioClip> PowerCollectedSound, PowerShowSequenceActivatedSound,
      PowerShowPairActivatedSound;
  // Insets of a card's picture inside the card: left, bottom, right, top.
  engine::Vector4 CardLayer2Offset{0, 0, 0, 0};
  // One picture per pair.
  std::vector<std::shared_ptr<engine::Sprite>> CardImages;
  std::shared_ptr<engine::Sprite> CardBackLayerSprite, CardFrontLayerSprite, CardBackSprite;
  std::shared_ptr<AnimatedSprite> PowerUpBackSprite;
  std::shared_ptr<engine::Sprite> PowerUpSprite;
  engine::Vector2 PowerUpSize{1, 1};
  engine::Vector2 PowerUpBackSize{1, 1};
  engine::Vector2 CellSize{150, 150};
  engine::Vector2 CellSpacing{5, 5};
  bool ShouldAnimateCardsFacingDown = false;
  bool ShowOnBoarding = false;

  static std::shared_ptr<MemGameParams> GetDefault() { return std::make_shared<MemGameParams>(); }
};

class MemGamePowerUpTypes {
 public:
  enum class PowerUpType { None = 0, RevealPair = 1, RevealCards = 2, Count = 3 };
};
using MemPowerUpType = MemGamePowerUpTypes::PowerUpType;

class MEM_CHOOSE_CARD : public Flux::IFluxAction {};
class MEM_UNLOCKED_CARD : public Flux::IFluxAction {};
class MEM_UNLOCK_FAILED : public Flux::IFluxAction {};
// An action, and the event the store passes on as it is.
class MemPickedPower : public Flux::IFluxAction, public Flux::IFluxEvent {
 public:
  explicit MemPickedPower(MemPowerUpType type) : Type(type) {}
  MemPowerUpType Type = MemPowerUpType::None;
};
class MemAssetsLoaded : public Flux::IFluxEvent {};
class MemScoreChanged : public Flux::IFluxEvent {};
class MemGameEnded : public Flux::IFluxEvent {};
class MemChooseCard : public Flux::IFluxEvent {};

}  // namespace vta
