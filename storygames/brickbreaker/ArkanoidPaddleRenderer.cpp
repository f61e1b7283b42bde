/*
 * Turns store events and drags into paddle, ball and gun actions. BuildPaddle runs once and
 * creates the pools that CreateBall and Fire later spawn from. A ball is created when play starts,
 * carried by OnDrag until it moves, and brought back by NewBallTask after a loss. m_BallReady
 * links these paths: it is false while no ball is in play, which blocks new power-ups and ends a
 * running single-shot gun.
 */
#include "storygames/brickbreaker/ArkanoidPaddleRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "storygames/brickbreaker/ArkanoidActions.h"
#include "storygames/brickbreaker/ArkanoidBall.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/brickbreaker/ArkanoidTableRenderer.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/kit/PoolManager.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

using PoolingSystem::PoolManager;

void ArkanoidPaddleRenderer::Start() {
  m_GameStore = ArkanoidStore::Instance();
  FluxStoreRenderer::Start();
}

void ArkanoidPaddleRenderer::Refresh(Flux::EventPtr e) {
  ArkanoidStore* store = m_GameStore.Get();
  if (!store) return;
  if (!e) {
    if (!m_Built && store->GameState > MiniGameState::Initializing) BuildPaddle();
  } else if (Flux::Is<ArkanoidAssetsLoaded>(e)) {
    BuildPaddle();
  } else if (Flux::Is<ArkanoidGameStarted>(e)) {
    CreateBall();
  } else if (Flux::Is<ArkanoidAddNewBall>(e)) {
    // Cleared at once rather than in the task, so that a running SingleShotTask sees it at its
    // next step. That task wakes within 1 s, before the new ball sets the flag again after 1.25 s.
    m_BallReady = false;
    StartCoroutine(NewBallTask());
  } else if (Flux::Is<ArkanoidGameEnded>(e)) {
    m_BallReady = false;
    if (ArkanoidBall* ball = m_CurrentBall.Get())
      if (PoolManager::ContainsPool(POOL_BALLS)) PoolManager::GetPool(POOL_BALLS)->Despawn(ball);
    // The pool takes the ball back for reuse, so the reference is dropped by hand and no longer
    // leads to a ball outside the game.
    m_CurrentBall.Reset();
    StopAllCoroutines();
  } else if (auto power = Flux::As<ArkanoidPickedPower>(e)) {
    // A power-up picked up between balls is ignored, not saved for the next one.
    if (!m_BallReady) return;
    if (power->Type == Arkanoid::PowerUpType::MultiShot)
      StartCoroutine(VolleyTask());
    else if (power->Type == Arkanoid::PowerUpType::Gun)
      StartCoroutine(SingleShotTask());
  }
}

void ArkanoidPaddleRenderer::BuildPaddle() {
  ArkanoidStore* store = m_GameStore.Get();
  if (!store || m_Built) return;
  m_Built = true;
  // Both pools must exist before CreateBall below, which returns without a ball when its pool is
  // missing.
  PoolManager::CreatePool(POOL_BALLS, m_BallTemplate, 2, false, 0, m_RecycleBin.Get());
  PoolManager::CreatePool(POOL_PROJECTILES, m_ProjectileTemplate, 6, false, 0, m_RecycleBin.Get());
  m_SpriteRenderer = GetComponent<engine::SpriteRenderer>();
  m_Collider = GetComponent<engine::BoxCollider2D>();
  m_AnimSprite = store->PaddleSprite;
  if (store->PaddleAnimatorController) {
    auto* animator = Object().AddComponent<engine::Animator>();
    animator->SetController(store->PaddleAnimatorController);
    m_Animator = animator;
  }
  const SpritePtr first = m_AnimSprite && !m_AnimSprite->SpriteList.empty() ? m_AnimSprite->SpriteList.front() : nullptr;
  const engine::Vector2 frame = SpriteWorldSize(first);
  // Scales the first frame to the wanted paddle size: a frame 4 wide and a paddle 2 wide give 0.5.
  // The position puts the paddle's origin one paddle height above the screen's bottom, plus the
  // offset.
  GetTransform().SetLocalScale({store->PaddleSize.x / frame.x, store->PaddleSize.y / frame.y, 1});
  GetTransform().SetLocalPosition({0, store->ScreenBottom() + store->PaddleSize.y + store->PaddleVerticalOffset, 0});
  m_StartPosition = GetTransform().LocalPosition();
  if (engine::BoxCollider2D* collider = m_Collider.Get()) {
    // Measured in the frame's unscaled size because the transform's scale applies to the collider
    // too: 4 x factor 1 x scale 0.5 gives the paddle's width of 2.
    collider->SetSize({frame.x * store->PaddleColliderSize.x, frame.y * store->PaddleColliderSize.y});
    collider->SetOffset(store->PaddleColliderOffset);
  }
  // Half the paddle's width plus a small margin: a width of 2 keeps the centre 1.05 from each side
  // of the screen.
  m_SidePadding = store->PaddleSize.x * 0.5f + 0.05f;
  // Covers a paddle built when play has already begun; otherwise the game-started event creates
  // the ball. The paddle must be placed by now, since the ball's rest position is taken from it.
  if (store->GameState == MiniGameState::Playing) CreateBall();
  m_ShotsLeft = store->NumProjectilesPerShot;
  if (engine::ParticleSystem* trail = m_PaddleTrailEffect.Get()) trail->Play();
  // The store's clip replaces the template's; without one the template's stays.
  if (store->ProjectileLauchClip) m_ProjectileLaunchEffect = store->ProjectileLauchClip;
  if (engine::SpriteRenderer* renderer = m_SpriteRenderer.Get())
    StartCoroutine(AnimationUtils::Animate(renderer, m_AnimSprite));
  if (store->ShowOnBoarding && !OnBoardingStore::Instance().ArkanoidOnBoardCompleted())
    Invoke([this] { ShowOnBoarding(); }, 1.0f);
}

void ArkanoidPaddleRenderer::ShowOnBoarding() {
  OnBoardingControl* control = OnBoardingControl::Instance();
  if (!control) return;
  const engine::Vector3 from = GetTransform().Position();
  control->ShowDragBetweenWorldPositions(from, from + engine::Vector3{1.5f, 0, 0});
}

// Needs a store, which both callers check. Adding a third of the paddle's height instead of half
// sinks the ball slightly into it: height 0.5 and radius 0.35 give 0.517 above the paddle's
// origin, not 0.6.
engine::Vector3 ArkanoidPaddleRenderer::BallRestPosition() const {
  const ArkanoidStore* store = m_GameStore.Get();
  const engine::Vector3 paddle = GetTransform().Position();
  return {paddle.x, paddle.y + store->PaddleSize.y / 3 + store->BallRadius, paddle.z};
}

void ArkanoidPaddleRenderer::CreateBall() {
  ArkanoidStore* store = m_GameStore.Get();
  if (!store || !PoolManager::ContainsPool(POOL_BALLS)) return;
  auto* ball = PoolManager::GetPool(POOL_BALLS)->Spawn<ArkanoidBall>(m_BallTemplate);
  if (!ball) return;
  m_CurrentBall = ball;
  // The ball becomes the paddle's sibling, not its child, so the paddle's scale doesn't distort it
  // and its flight doesn't follow the paddle. That is why OnDrag has to move a resting ball
  // itself.
  ball->GetTransform().SetParent(GetTransform().Parent(), false);
  ball->LoadAssets(store->BallSprite, store->Difficulty, store->BallHitWallClip, store->BallHitPaddleClip,
                   store->BlockHitClip, store->LostBallClip, store->BallLaunchedClip, BallRestPosition(),
                   store->BallRadius, store->BallDirectionModifier, store->BallTrailGradient);
  m_BallReady = true;
}

// Switches the lost ball off, waits, then reuses the same object. The reference is read again
// after the wait because the ball may be gone by then, in which case a new one is spawned.
engine::Routine ArkanoidPaddleRenderer::NewBallTask() {
  if (ArkanoidBall* ball = m_CurrentBall.Get()) ball->ToggleEnabled(false);
  co_yield engine::WaitForSeconds{DELAY_SPAWN_BALL};
  if (ArkanoidBall* ball = m_CurrentBall.Get())
    ball->ResetPosition({GetTransform().Position().x, 0, 0}, true);
  else
    CreateBall();
  m_BallReady = true;
}

void ArkanoidPaddleRenderer::OnDrag(engine::Vector2 delta) {
  ArkanoidStore* store = m_GameStore.Get();
  if (!store || store->GameState != MiniGameState::Playing) return;
  const engine::Vector3 local = GetTransform().LocalPosition();
  float x = local.x + delta.x;
  // Keeps the whole paddle on screen: with a left edge at -3 and a padding of 1.05, x stops at
  // -1.95.
  if (x < store->ScreenLeft() + m_SidePadding) x = store->ScreenLeft() + m_SidePadding;
  if (x > store->ScreenRight() - m_SidePadding) x = store->ScreenRight() - m_SidePadding;
  float y = store->VerticalMovementEnabled ? local.y + delta.y : local.y;
  // Vertical movement is held between the start height and 0.5 above it.
  if (y > m_StartPosition.y + 0.5f) y = m_StartPosition.y + 0.5f;
  if (y < m_StartPosition.y) y = m_StartPosition.y;
  GetTransform().SetLocalPosition({x, y, 0});
  if (ArkanoidBall* ball = m_CurrentBall.Get(); ball && !ball->IsBallMoving)
    ball->GetTransform().SetPosition(BallRestPosition());
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<AK_PADDLE_DRAG>());
}

void ArkanoidPaddleRenderer::OnCollisionEnter2D(engine::Collision2D& collision) {
  if (engine::ParticleSystem* effect = m_PaddleHitEffect.Get()) {
    if (collision.ContactCount() > 0) {
      // Only x and y follow the contact; the effect keeps its own z and so its depth in the scene.
      const engine::Vector2 point = collision.GetContact(0).point;
      effect->GetTransform().SetPosition({point.x, point.y, effect->GetTransform().Position().z});
    }
    // Clearing first lets each hit start the effect afresh, even if the last one is still running.
    effect->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    effect->Play();
  }
  engine::SceneObject* other = collision.GameObject();
  ArkanoidStore* store = m_GameStore.Get();
  // The test that m_CurrentBall is set matters: without it, an object with no ball component would
  // match an empty reference, null against null. The animator exists only if the store supplied a
  // controller.
  if (other && m_CurrentBall && other->GetComponentInParent<ArkanoidBall>() == m_CurrentBall.Get() && m_Animator &&
      store && !store->PadleHitTrigger.empty())
    m_Animator->SetTrigger(store->PadleHitTrigger);
}

void ArkanoidPaddleRenderer::Fire(engine::Vector3 direction) {
  ArkanoidStore* store = m_GameStore.Get();
  if (!store || !PoolManager::ContainsPool(POOL_PROJECTILES)) return;
  auto* shot = PoolManager::GetPool(POOL_PROJECTILES)->Spawn<ArkanoidProjectile>(m_ProjectileTemplate);
  if (!shot) return;
  const engine::Vector3 paddle = GetTransform().Position();
  // Starts the shot above the paddle's upper edge: a height of 0.5 gives 0.25 + 0.317 = 0.567 over
  // the paddle's origin.
  shot->GetTransform().SetPosition({paddle.x, paddle.y + store->PaddleSize.y * 0.5f + BALL_OFFSET_IN_PADDLE, paddle.z});
  shot->GetTransform().SetLocalScale({store->ProjectileSize.x, store->ProjectileSize.y, 1});
  shot->Initialize(direction, store->ProjectileImpactClip);
}

engine::Routine ArkanoidPaddleRenderer::SingleShotTask() {
  for (;;) {
    ArkanoidStore* store = m_GameStore.Get();
    if (!store) co_return;
    // Refills the counter on the way out so that the next gun starts full. With 6 shots, they
    // leave at 0 to 5 s, and the pass at 6 s finds 0, refills and ends.
    if (m_ShotsLeft <= 0 || !m_BallReady) {
      m_ShotsLeft = store->NumProjectilesPerShot;
      co_return;
    }
    Fire({0, 1, 0});
    store->PlayOneShot(m_ProjectileLaunchEffect);
    co_yield engine::WaitForSeconds{TIME_BETWEEN_SHOTS};
    --m_ShotsLeft;
  }
}

// Fires three fans of three shots, 1 s apart, with one launch sound per fan. It uses neither
// m_ShotsLeft nor m_BallReady, so losing the ball doesn't cut it short, while the end of the game
// does through StopAllCoroutines.
engine::Routine ArkanoidPaddleRenderer::VolleyTask() {
  for (int volley = 0; volley < 3; ++volley) {
    for (engine::Vector3 direction : {engine::Vector3{-0.5f, 1, 0}, engine::Vector3{0, 1, 0}, engine::Vector3{0.5f, 1, 0}})
      Fire(direction);
    if (ArkanoidStore* store = m_GameStore.Get()) store->PlayOneShot(m_ProjectileLaunchEffect);
    co_yield engine::WaitForSeconds{TIME_BETWEEN_SHOTS};
  }
}

}  // namespace vta
