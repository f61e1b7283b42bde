#pragma once
// The whack-a-mole game's run-time parameters, its kinds of item, its actions and its store's events.

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "framework/Flux/FluxInterfaces.h"
#include "storygames/kit/AnimatedSprite.h"
#include "storygames/kit/GameTextAttributes.h"
#include "storyplayer/games/IGameParams.h"
#include "storyplayer/games/MiniGameState.h"

namespace engine {
class AudioClip;
}

namespace vta {

// One kind of item: its (animated) picture, the picture once tapped and a layer behind it.
struct WhackItem {
  std::shared_ptr<AnimatedSprite> ItemAnimation;
  std::shared_ptr<AnimatedSprite> WhackedAnim;
  std::shared_ptr<AnimatedSprite> BackLayerAnim;
};

class WhacGameParams : public IGameParams {
 public:
  std::shared_ptr<engine::AudioClip> WhackItemClip, MissItemClip, VictoryClip;
  std::vector<WhackItem> ItemsSprites;
  GameTextAttributes ScoreAttributes;
  engine::Vector2 ItemScale{1, 1};
  engine::Vector2 BackLayerScale{1, 1};
  MinigameDifficulty Difficulty = MinigameDifficulty::Easy;
  int TargetScore = 10;
  int ItemScorePoints = 1;
  bool ShowOnBoarding = false;

  static std::shared_ptr<WhacGameParams> GetDefault() {
    auto params = std::make_shared<WhacGameParams>();
    params->ScoreAttributes.FontSize = 30;
    params->ScoreAttributes.TextColor = engine::Color::White();
    params->ScoreAttributes.DefaultText = "Score: ";
    return params;
  }
};

// An item was tapped.
class WHACK_WHACKED_ITEM : public Flux::IFluxAction {};
// An item vanished untapped.
class WHACK_LOST_ITEM : public Flux::IFluxAction {};

class WhacAssetsLoaded : public Flux::IFluxEvent {};
class WhacGameStarted : public Flux::IFluxEvent {};
class WhacScoreChanged : public Flux::IFluxEvent {};
class WhacGameEnded : public Flux::IFluxEvent {};

}  // namespace vta
