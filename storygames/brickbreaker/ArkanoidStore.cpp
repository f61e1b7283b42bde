/*
 * Runs the rules of a match as a small state machine. LoadAssets copies the parameters and leads
 * from Initializing to Ready, StartGame needs Ready, and OnDispatch turns the actions of the
 * field, ball and paddle into changed lives and score plus events for the displays. GameState is
 * the guard throughout: outside Playing, the gameplay actions are dropped, so a finished match
 * can't change its result. A loss is announced at once, a win after a pause in a coroutine.
 */
#include "storygames/brickbreaker/ArkanoidStore.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/media/drawing/Camera.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/device/screen/Screen.h"
#include "storygames/brickbreaker/ArkanoidActions.h"
#include "engine/core/Log.h"

namespace vta {

void ArkanoidStore::Initialize() {
  GameState = MiniGameState::None;
  m_audio = GetComponent<engine::AudioSource>();
  // A source already on the object is kept with its settings; one is added here when there is
  // none.
  if (!m_audio) {
    auto* source = Object().AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = false;
    m_audio = source;
  }
  engine::Camera* camera = engine::Camera::Main();
  if (camera) {
    // The rectangle starts at the top left and its height is negative. World corners (-8.9, -5)
    // and (8.9, 5) give x = -8.9, y = 5, width 17.8, height -10, so ScreenBottom() is 5 - 10 = -5.
    const engine::Vector3 topRight = camera->ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()), 0});
    const engine::Vector3 bottomLeft = camera->ScreenToWorldPoint({0, 0, 0});
    ScreenRect = engine::Rect(bottomLeft.x, topRight.y, topRight.x - bottomLeft.x, bottomLeft.y - topRight.y);
  }
  if (engine::Canvas* canvas = GameCanvas.Get()) canvas->worldCamera = camera;
  if (engine::Canvas* canvas = BarMoverCanvas.Get()) canvas->worldCamera = camera;
}

void ArkanoidStore::LoadAssets(const ArkanoidGameParams& p) {
  GameState = MiniGameState::Initializing;
  BlockHitClip = p.BlockHitClip;
  BlockDestroyedClip = p.BlockDestroyedClip;
  LostBallClip = p.LostBallClip;
  VictoryClip = p.VictoryClip;
  DefeatClip = p.DefeatClip;
  BallHitWallClip = p.BallHitWallClip;
  BallHitPaddleClip = p.BallHitPaddleClip;
  BallLaunchedClip = p.BallLaunchedClip;
  PowerUpPickupClip = p.PowerUpPickupClip;
  ProjectileImpactClip = p.ProjectileImpactClip;
  ProjectileLauchClip = p.ProjectileLauchClip;
  BlockList = p.BlockList;
  PaddleSprite = p.PaddleSprite;
  PowerUpSprite = p.PowerUpSprite;
  BallSprite = p.BallSprite;
  BackPowerUpSprite = p.BackPowerUpSprite;
  LifeOn = p.LifeOn;
  LifeOff = p.LifeOff;
  Difficulty = p.Difficulty;
  BallRadius = p.BallRadius;
  BlockSize = p.BlockSize;
  PaddleSize = p.PaddleSize;
  ProjectileSize = p.ProjectileSize;
  PowerUpSize = p.PowerUpSize;
  PowerUpBackSize = p.PowerUpBackSize;
  PaddleVerticalOffset = p.PaddleVerticalOffset;
  BallDirectionModifier = p.BallDirectionModifier;
  PaddleColliderSize = p.PaddleColliderSize;
  PaddleColliderOffset = p.PaddleColliderOffset;
  BallTrailGradient = p.BallTrailGradient;
  ScoreAttributes = p.ScoreAttributes;
  ItemScore = p.ItemScore;
  NumProjectilesPerShot = p.NumProjectilesPerShot;
  MaxNumberIndestructibleBlocks = p.MaxNumberIndestructibleBlocks;
  MaxNumberEmptyBlocks = p.MaxNumberEmptyBlocks;
  TimeBetweenPowerUpDrops = p.TimeBetweenPowerUpDrops;
  TopBarHeight = p.TopBarHeight;
  TopBarSprite = p.TopBarSprite;
  PaddleAnimatorController = p.PaddleAnimatorController;
  PadleHitTrigger = p.PadleHitTrigger;
  VerticalMovementEnabled = p.VerticalMovementEnabled;
  ShowOnBoarding = p.ShowOnBoarding;

  // Caps the lives at 5 but lets -1 through, which OnDispatch takes as endless lives.
  CurrentLives = std::min(p.Lives, 5);

  if (engine::Image* bar = TopBarImg.Get()) {
    bar->sprite = TopBarSprite;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&bar->GetTransform())) {
      rect->SetSizeDelta({rect->SizeDelta().x, TopBarHeight});
      rect->SetAnchoredPosition({rect->AnchoredPosition().x, TopBarHeight - 160});
    }
    // Shifts the collider by half the difference of the two heights: a collider 100 high with a
    // bar of 160 gets 50 - 80 = -30.
    if (auto* collider = bar->GetComponent<engine::BoxCollider2D>())
      collider->SetOffset({collider->Offset().x, collider->Size().y * 0.5f - TopBarHeight * 0.5f});
  }

  // Ready has to be set before the event goes out, so that listeners calling StartGame from it are
  // not refused.
  GameState = MiniGameState::Ready;
  EmitChanges(std::make_shared<ArkanoidAssetsLoaded>());
}

void ArkanoidStore::StartGame() {
  if (GameState != MiniGameState::Ready) {
    engine::Log::Error("Tryed to start game without initialzing it");
    return;
  }
  BeginPlaying<ArkanoidGameStarted>();
}

void ArkanoidStore::PlayOneShot(const ClipPtr& clip) {
  if (!clip) return;
  if (engine::AudioSource* source = m_audio.Get()) source->PlayOneShot(clip);
}

// The state is read once on entry. AK_GENERATED_BLOCKS is taken in any state, because the field
// sends it while it is being built, before play begins.
void ArkanoidStore::OnDispatch(Flux::ActionPtr action) {
  const bool playing = GameState == MiniGameState::Playing;
  if (Flux::Is<AK_LOST_BALL>(action)) {
    if (!playing) return;
    OnBallLost();
    bool anotherBall = true;
    // The test looks at the count before the decrement: with 2 lives a new ball follows and 1 is
    // left, with 1 life the match ends at 0. At -1 nothing is counted.
    if (CurrentLives != -1) {
      anotherBall = CurrentLives != 1;
      --CurrentLives;
    }
    if (anotherBall) {
      EmitChanges(std::make_shared<ArkanoidAddNewBall>());
    } else {
      // Closed comes before the signal and the event, so further lost balls take no more lives.
      GameState = MiniGameState::Closed;
      OnGameLost();
      EmitChanges(std::make_shared<ArkanoidGameEnded>(false));
    }
    EmitChanges(std::make_shared<ArkanoidLifeChanged>());
  } else if (Flux::Is<AK_BLOCK_DESTROYED>(action)) {
    if (!playing) return;
    CurrentScore += ItemScore;
    OnBlockDestroyed();
    EmitChanges(std::make_shared<ArkanoidScoreChanged>());
  } else if (Flux::Is<AK_BLOCKS_CLEARED>(action)) {
    if (!playing) return;
    // Closing at once keeps a ball lost during the one-second wait from costing a life or turning
    // the win into a defeat.
    GameState = MiniGameState::Closed;
    StartCoroutine(WinAfterASecond());
  } else if (auto generated = Flux::As<AK_GENERATED_BLOCKS>(action)) {
    GeneratedBlocks = generated->NumBlocks;
  } else if (Flux::Is<AK_PADDLE_DRAG>(action)) {
    if (playing) EmitChanges(std::make_shared<ArkanoidPaddleDrag>());
  } else if (auto power = Flux::As<MG_PICK_POWERUP>(action)) {
    if (playing) EmitChanges(std::make_shared<ArkanoidPickedPower>(power->Type));
  }
}

// Here the event precedes the signal, while on a defeat OnGameLost fires before ArkanoidGameEnded.
engine::Routine ArkanoidStore::WinAfterASecond() {
  co_yield engine::WaitForSeconds{1.0f};
  EmitChanges(std::make_shared<ArkanoidGameEnded>(true));
  OnGameWon();
}

}  // namespace vta
