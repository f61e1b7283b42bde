/*
 * Runs the tapping game's score: it measures what the camera shows, takes in the parameters, then
 * adds points until the target is reached. LoadAssets moves the state to Ready, and item actions
 * count only while it is Playing.
 */
#include "storygames/whack/WhacGameStore.h"

#include "engine/core/Log.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"

namespace vta {

void WhacGameStore::Initialize() {
  GameState = MiniGameState::Initializing;
  engine::Camera* camera = engine::Camera::Main();
  if (engine::Canvas* canvas = GameCanvas.Get()) canvas->worldCamera = camera;
  if (!camera) return;
  const engine::Vector3 topRight = camera->ScreenToWorldPoint(
      {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()), 0});
  const engine::Vector3 bottomLeft = camera->ScreenToWorldPoint({0, 0, 0});
  // Corners at (8, 5) and (-8, -5) give Rect(8, 5, -16, -10).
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
  // Emitted last, so listeners find the parameters, the zero score and the Ready state in place.
  EmitChanges(std::make_shared<WhacAssetsLoaded>());
}

void WhacGameStore::StartGame() {
  BeginPlaying<WhacGameStarted>();
}

void WhacGameStore::OnDispatch(Flux::ActionPtr action) {
  if (!action || GameState != MiniGameState::Playing) return;
  if (Flux::Is<WHACK_WHACKED_ITEM>(action)) {
    CurrentScore += ItemScorePoints;
    // Raised after the score is added, so a listener reads the new total.
    OnItemWhacked();
    // Points can step over the target: at 3 an item and a target of 10, the fourth item makes 12
    // and wins.
    if (CurrentScore >= TargetScore) {
      EndWon<WhacGameEnded>();
    } else {
      EmitChanges(std::make_shared<WhacScoreChanged>());
    }
  } else if (Flux::Is<WHACK_LOST_ITEM>(action)) {
    OnItemLost();
  }
}

}  // namespace vta
