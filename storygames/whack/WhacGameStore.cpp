#include "storygames/whack/WhacGameStore.h"

#include "engine/core/Log.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/Camera.h"
#include "engine/ui/Canvas.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

Flux::IFluxDispatcher& WhacGameStore::Dispatcher() { return StoryPlayerDispatcher::Instance(); }

void WhacGameStore::Initialize() {
  GameState = MiniGameState::Initializing;
  engine::Camera* camera = engine::Camera::Main();
  if (engine::Canvas* canvas = GameCanvas.Get()) canvas->worldCamera = camera;
  if (!camera) return;
  const engine::Vector3 topRight = camera->ScreenToWorldPoint(
      {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()), 0});
  const engine::Vector3 bottomLeft = camera->ScreenToWorldPoint({0, 0, 0});
  ScreenRect = engine::Rect(topRight.x, topRight.y, bottomLeft.x - topRight.x, bottomLeft.y - topRight.y);
}

void WhacGameStore::LoadAssets(const WhacGameParams& p) {
  WhackItemClip = p.WhackItemClip;
  MissItemClip = p.MissItemClip;
  VictoryClip = p.VictoryClip;
  ItemsSprites = p.ItemsSprites;
  ScoreAttributes = p.ScoreAttributes;
  ItemScale = p.ItemScale;
  BackLayerScale = p.BackLayerScale;
  Difficulty = p.Difficulty;
  TargetScore = p.TargetScore;
  ItemScorePoints = p.ItemScorePoints;
  ShowOnBoarding = p.ShowOnBoarding;
  CurrentScore = 0;
  GameState = MiniGameState::Ready;
  EmitChanges(std::make_shared<WhacAssetsLoaded>());
}

void WhacGameStore::StartGame() {
  GameState = MiniGameState::Playing;
  OnGameStarted();
  EmitChanges(std::make_shared<WhacGameStarted>());
}

void WhacGameStore::OnDispatch(Flux::ActionPtr action) {
  if (!action || GameState != MiniGameState::Playing) return;
  if (Flux::Is<WHACK_WHACKED_ITEM>(action)) {
    CurrentScore += ItemScorePoints;
    OnItemWhacked();
    if (CurrentScore >= TargetScore) {
      OnGameEnded();
      GameState = MiniGameState::Closed;
      EmitChanges(std::make_shared<WhacGameEnded>());
    } else {
      EmitChanges(std::make_shared<WhacScoreChanged>());
    }
  } else if (Flux::Is<WHACK_LOST_ITEM>(action)) {
    OnItemLost();
  }
}

void WhacGameAsset::InitializeGame(GameParamsPtr gParams) {
  auto params = GameParamsAs<WhacGameParams>(gParams);
  if (!params) {
    engine::Log::Error("The whack-a-mole game was given no parameters of its own; it has no items to show");
    params = WhacGameParams::GetDefault();
  }
  Store->LoadAssets(*params);
}

void WhacGameAsset::StartGame() {
  Store->Object().SetActive(true);
  Store->StartGame();
}

}  // namespace vta
