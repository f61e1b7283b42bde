/*
 * Leads the game from Initializing through Ready and Playing to Closed, and turns the board's and
 * cards' actions into events and signals. Initialize, LoadAssets and StartGame have to come in
 * that order; actions outside Playing are dropped.
 */
#include "storygames/cardpairs/MemGameStore.h"

#include "engine/core/Log.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "engine/ui/Canvas.h"

namespace vta {

void MemGameStore::Initialize() {
  engine::Camera* camera = engine::Camera::Main();
  // m_raycaster refers only to a raycaster added here, so the end of the game destroys that one
  // and leaves one the camera already had.
  if (camera && !camera->GetComponent<engine::Physics2DRaycaster>())
    m_raycaster = camera->Object().AddComponent<engine::Physics2DRaycaster>();
  GameState = MiniGameState::Initializing;
  if (engine::Canvas* canvas = GameCanvas.Get()) canvas->worldCamera = camera;
  if (camera) {
    const engine::Vector3 a = camera->ScreenToWorldPoint({0, 0, 0});
    const engine::Vector3 b = camera->ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()), 0});
    // The height comes out negative where world y points up: corners (-8, -5) and (8, 5) give left
    // -8, top 5, width 16 and height -10.
    ScreenRect = engine::Rect(a.x, b.y, b.x - a.x, a.y - b.y);
  }
}

void MemGameStore::LoadAssets(const MemGameParams& p) {
  Difficulty = p.Difficulty;
  // Counts pairs, not cards, as there is one picture per pair.
  NumCards = static_cast<int>(p.CardImages.size());
  m_matched = 0;
  MatchClip = p.MatchClip;
  WrongClip = p.WrongClip;
  VictoryClip = p.VictoryClip;
  TurnClip = p.TurnClip;
  PowerCollectedSound = p.PowerCollectedSound;
  PowerShowSequenceActivatedSound = p.PowerShowSequenceActivatedSound;
  PowerShowPairActivatedSound = p.PowerShowPairActivatedSound;
  CardLayer2Offset = p.CardLayer2Offset;
  CardImages = p.CardImages;
  CardFrontLayerSprite = p.CardFrontLayerSprite;
  CardBackLayerSprite = p.CardBackLayerSprite;
  CardBackSprite = p.CardBackSprite;
  PowerUpBackSprite = p.PowerUpBackSprite;
  PowerUpSprite = p.PowerUpSprite;
  PowerUpSize = p.PowerUpSize;
  PowerUpBackSize = p.PowerUpBackSize;
  CellSize = p.CellSize;
  CellSpacing = p.CellSpacing;
  ShouldAnimateCardsFacingDown = p.ShouldAnimateCardsFacingDown;
  GameState = MiniGameState::Ready;
  ShowOnBoarding = p.ShowOnBoarding;
  // Sent last, so listeners find all the assets and the Ready state in place.
  EmitChanges(std::make_shared<MemAssetsLoaded>());
}

void MemGameStore::StartGame() {
  GameState = MiniGameState::Playing;
  OnGameStarted();
}

void MemGameStore::OnDispatch(Flux::ActionPtr action) {
  if (!action || GameState != MiniGameState::Playing) return;
  if (Flux::Is<MEM_UNLOCKED_CARD>(action)) {
    ++m_matched;
    OnUnlockSuccess(true);
    if (m_matched == NumCards) {
      // Signal handlers run while the state is still Playing; MemGameEnded goes out after it is
      // Closed.
      OnGameEnded();
      GameState = MiniGameState::Closed;
      if (engine::Physics2DRaycaster* raycaster = m_raycaster.Get()) engine::Destroy(raycaster);
      m_raycaster.Reset();
      EmitChanges(std::make_shared<MemGameEnded>());
    } else {
      EmitChanges(std::make_shared<MemScoreChanged>());
    }
  } else if (Flux::Is<MEM_UNLOCK_FAILED>(action)) {
    OnUnlockSuccess(false);
  } else if (Flux::Is<MEM_CHOOSE_CARD>(action)) {
    EmitChanges(std::make_shared<MemChooseCard>());
  } else if (auto power = Flux::As<MemPickedPower>(action)) {
    // The action is itself an event, so the same object is passed on without a copy.
    EmitChanges(std::static_pointer_cast<Flux::IFluxEvent>(power));
  }
}

}  // namespace vta
