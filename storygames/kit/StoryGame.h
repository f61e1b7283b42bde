#pragma once
// What every story game's store and root share. The store lives on the story player's dispatcher and
// moves from Ready to Playing to Closed; the root (the component the page hosts) hands the page's
// parameter record to the store, or the game's defaults when the record is missing or another game's,
// and starts the game by switching the store's object on.
//
//   class WhacGameStore : public StoryGameStore<WhacGameStore> { ... };
//   class WhacGameAsset : public StoryGameAsset<WhacGameAsset, WhacGameStore, WhacGameParams> {
//    public:
//     static constexpr const char* kWithoutParams = "The whack-a-mole game was given no parameters ...";
//     engine::Signal<>& OnGameWon() override { return Store->OnGameEnded; }
//   };
//
// A store names its signals OnGameStarted and OnGameEnded (raised on the moves below) and OnGameLost, and
// has LoadAssets(params) and StartGame().

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "storyplayer/games/IGameAsset.h"
#include "storyplayer/games/IGameParams.h"
#include "storyplayer/games/MiniGameState.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

template <class Derived>
class StoryGameStore : public Flux::FluxBaseComponentStore<Derived> {
 public:
  MiniGameState GameState = MiniGameState::None;

  Flux::IFluxDispatcher& Dispatcher() override { return StoryPlayerDispatcher::Instance(); }

 protected:
  // Playing from now: raises OnGameStarted, then emits a `Started`.
  template <class Started>
  void BeginPlaying() {
    GameState = MiniGameState::Playing;
    Self().OnGameStarted();
    this->EmitChanges(std::make_shared<Started>());
  }
  // Won: raises OnGameEnded, is Closed from now, then emits an `Ended`.
  template <class Ended>
  void EndWon() {
    Self().OnGameEnded();
    GameState = MiniGameState::Closed;
    this->EmitChanges(std::make_shared<Ended>());
  }

 private:
  Derived& Self() { return static_cast<Derived&>(*this); }
};

template <class Derived, class GameStore, class Params>
class StoryGameAsset : public engine::Component, public IGameAsset {
 public:
  engine::Ref<GameStore> Store;

  engine::Signal<>& OnGameLost() override { return Store->OnGameLost; }
  engine::Signal<>& OnGameStarted() { return Store->OnGameStarted; }

  void InitializeGame(GameParamsPtr gParams) override {
    auto params = GameParamsAs<Params>(gParams);
    if (!params) {
      engine::Log::Error(Derived::kWithoutParams);
      params = Params::GetDefault();
    }
    Store->LoadAssets(*params);
  }

  void StartGame() override {
    Store->Object().SetActive(true);
    Store->StartGame();
  }
};

}  // namespace vta
