/*
 * Holds the game's settings and score and turns actions into events for the renderers. Initialize
 * measures the screen, LoadAssets fills in the parameters and makes the store Ready, and StartGame
 * opens play; from then on dispatched actions change the score or are passed on as events.
 */
#include "storygames/catchitems/BucketGameStore.h"

#include "engine/core/Log.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "storygames/hints/BucketOnBoarding.h"

namespace vta {

void BucketGameStore::Initialize() {
  GameState = MiniGameState::Initializing;
  engine::Camera* camera = engine::Camera::Main();
  if (camera) {
    const engine::Vector3 a = camera->ScreenToWorldPoint({0, 0, 0});
    const engine::Vector3 b = camera->ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()), 0});
    // The rect starts at the top left, and its height is negative because world y grows upwards: a
    // bottom of -5 and a top of 5 give y 5 and height -10. Code that needs the bottom edge adds
    // the two. Without a camera the rect keeps its previous value.
    ScreenRect = engine::Rect(a.x, b.y, b.x - a.x, a.y - b.y);
  }
  for (engine::Canvas* canvas : {GameCanvas.Get(), BarMoverCanvas.Get()})
    if (canvas) canvas->worldCamera = camera;
}

void BucketGameStore::LoadAssets(const BucketGameParams& p) {
  GoodPopClip = p.GoodPopClip;
  BadPopClip = p.BadPopClip;
  VictoryClip = p.VictoryClip;
  PowerCollectSound = p.PowerCollectedSound;
  PowerShieldActivatedSound = p.PowerShieldActivatedSound;
  PowerMagnetActivatedSound = p.PowerMagnetActivatedSound;
  GoodImages = p.GoodImages;
  BadImages = p.BadImages;
  GoodItemBackImage = p.GoodItemBackImage;
  BadItemBackImage = p.BadItemBackImage;
  PowerBackSprite = p.PowerBackSprite;
  PowerSprite = p.PowerSprite;
  Difficulty = p.Difficulty;
  PaddleAnimatedSprite = p.PaddleAnimatedSprite;
  PaddleTrailCenterOffset = p.PaddleTrailCenterOffset;
  PaddleSize = p.PaddleSize;
  PaddleColliderSize = p.PaddleColliderSize;
  PaddleColliderOffset = p.PaddleColliderOffset;
  ItemSize = p.ItemSize;
  PowerSize = p.PowerUpSize;
  PowerBackSize = p.PowerUpBackSize;
  ScoreAttributes = p.ScoreAttributes;
  BackItemRotationSpeed = p.BackItemRotationSpeed;
  MovementFuzzyness = p.MovimentFuzzyness;
  ItemSizeVariance = p.ItemSizeVariance;
  ShieldRadius = p.ShieldRadius;
  PaddleAnimatorController = p.PaddleAnimatorController;
  PadleHitTrigger = p.PadleHitTrigger;
  ItemFallBaseSpeed = p.ItemFallBaseSpeed;
  TargetScore = p.TargetScore;
  ShowOnBoarding = p.ShowOnBoarding;
  ShowTrailEffect = p.ShowTrailEffect;
  m_goodItemScore = p.GoodItemScore;
  m_badItemScore = p.BadItemScore;
  CurrentScore = 0;

  // An inverted range is replaced by a narrow one above its minimum: 2 to 1 becomes 2 to 2.01.
  if (MovementFuzzyness.Max < MovementFuzzyness.Min) MovementFuzzyness.Max = MovementFuzzyness.Min + 0.01f;
  if (BucketOnBoarding* intro = m_BucketOnBoarding.Get()) {
    if (BadImages.empty())
      intro->CloseItems();
    else
      intro->LoadItems(GoodImages, BadImages);
  }
  // State and fields must be complete before the event goes out, since listeners read them from
  // the store while handling it.
  GameState = MiniGameState::Ready;
  EmitChanges(std::make_shared<BucketAssetsLoaded>());
}

void BucketGameStore::StartGame() {
  BeginPlaying<BucketGameStarted>();
}

// A shielded bad item leaves the score alone but still raises OnItemCatch. The score stops at
// zero: a bad item worth 1 caught at 0 gives -1, then 0. Reaching the target takes the winning
// branch instead of emitting BucketScoreChanged.
void BucketGameStore::Catch(ItemState state) {
  if (state.IsBad && !state.IsShielded)
    CurrentScore -= m_badItemScore;
  else if (!state.IsBad)
    CurrentScore += m_goodItemScore;
  if (CurrentScore < 0) CurrentScore = 0;
  OnItemCatch(state.IsBad);
  if (CurrentScore >= TargetScore) {
    EndWon<BucketGameEnded>();
  } else {
    EmitChanges(std::make_shared<BucketScoreChanged>());
  }
}

void BucketGameStore::OnDispatch(Flux::ActionPtr action) {
  // Actions outside Playing are dropped, so nothing scores before the game starts.
  if (!action || GameState != MiniGameState::Playing) return;
  if (auto caught = Flux::As<BUCKET_COUGHT_ITEM>(action)) {
    Catch(caught->State);
  } else if (auto lost = Flux::As<BUCKET_LOST_ITEM>(action)) {
    // A lost item raises only the signal; it costs no points and emits no store event.
    OnItemLost(lost->IsBad);
  } else if (Flux::Is<BUCKET_OBJECT_MOVED>(action)) {
    EmitChanges(std::make_shared<BucketObjectMoved>());
  } else if (auto power = Flux::As<BucketPickedPower>(action)) {
    EmitChanges(std::static_pointer_cast<Flux::IFluxEvent>(power));
  }
}

}  // namespace vta
