/*
 * Small message types that link the brick breaker's objects with its store. Receivers tell them
 * apart by their class, so those without fields say everything by their type; the others carry one
 * value each.
 */
#pragma once
// The brick breaker's actions (dispatched on the story player's dispatcher) and its store's events.

#include "framework/Flux/FluxInterfaces.h"

namespace vta {

namespace Arkanoid {
// Count is the number of kinds, never a kind itself.
enum class PowerUpType { None = 0, Gun = 1, MultiShot = 2, Count = 3 };
}  // namespace Arkanoid

// Sent by ArkanoidBall when it enters a trigger that is neither a power-up nor a shot.
class AK_LOST_BALL : public Flux::IFluxAction {};
class AK_BLOCK_DESTROYED : public Flux::IFluxAction {};
class AK_BLOCKS_CLEARED : public Flux::IFluxAction {};
class AK_GENERATED_BLOCKS : public Flux::IFluxAction {
 public:
  // With no default constructor, the sender must always state the number; it is stored unchecked.
  explicit AK_GENERATED_BLOCKS(int numBlocks) : NumBlocks(numBlocks) {}
  int NumBlocks = 0;
};
class AK_PADDLE_DRAG : public Flux::IFluxAction {};
class MG_PICK_POWERUP : public Flux::IFluxAction {
 public:
  explicit MG_PICK_POWERUP(Arkanoid::PowerUpType type) : Type(type) {}
  Arkanoid::PowerUpType Type = Arkanoid::PowerUpType::None;
};

class ArkanoidAssetsLoaded : public Flux::IFluxEvent {};
class ArkanoidGameStarted : public Flux::IFluxEvent {};
class ArkanoidGameEnded : public Flux::IFluxEvent {
 public:
  explicit ArkanoidGameEnded(bool victory) : Victory(victory) {}
  bool Victory = false;
};
class ArkanoidAddNewBall : public Flux::IFluxEvent {};
class ArkanoidLifeChanged : public Flux::IFluxEvent {};
class ArkanoidScoreChanged : public Flux::IFluxEvent {};
class ArkanoidPaddleDrag : public Flux::IFluxEvent {};
// The event counterpart of MG_PICK_POWERUP, with the same kind of payload.
class ArkanoidPickedPower : public Flux::IFluxEvent {
 public:
  explicit ArkanoidPickedPower(Arkanoid::PowerUpType type) : Type(type) {}
  Arkanoid::PowerUpType Type = Arkanoid::PowerUpType::None;
};

}  // namespace vta
