/*
 * Drives the brick breaker's ball and the shots fired at its blocks. The ball's rigid body does
 * the moving, and this code steps in only to launch it, steer it off the paddle, lift a flat path
 * or return it to the field. LoadAssets must run first, because it fetches the components the
 * other methods use. ArkanoidStore supplies the field's limits and plays the sounds, while a lost
 * ball is merely reported as an action and waits for ResetPosition. Shots move by their transform
 * and go back to a pool.
 */
#include "storygames/brickbreaker/ArkanoidBall.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "storygames/brickbreaker/ArkanoidActions.h"
#include "storygames/brickbreaker/ArkanoidPaddleRenderer.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/brickbreaker/ArkanoidTableRenderer.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

using PoolingSystem::PoolManager;

namespace {

void PlayThroughStore(const ClipPtr& clip) {
  // Without a store the sound is simply skipped.
  if (ArkanoidStore::InstanceExists()) ArkanoidStore::Instance()->PlayOneShot(clip);
}

// The primary pointer went down this frame: a touch began or the left mouse button was pressed.
bool PointerWentDown() {
  if (engine::Input::GetMouseButtonDown(0)) return true;
  for (const engine::Touch& touch : engine::Input::Touches())
    if (touch.phase == engine::TouchPhase::Began) return true;
  return false;
}

}  // namespace

// --- ball ---

void ArkanoidBall::LoadAssets(AnimatedSpritePtr sprite, MinigameDifficulty difficulty, ClipPtr wall, ClipPtr paddle,
                              ClipPtr block, ClipPtr fall, ClipPtr launch, engine::Vector3 initialPosition,
                              float radius, float directionModifier, const engine::Gradient& trail) {
  m_SpriteRenderer = GetComponent<engine::SpriteRenderer>();
  m_Collider = GetComponent<engine::CircleCollider2D>();
  m_Rigidbody = GetComponent<engine::Rigidbody2D>();
  m_ClipHitWall = std::move(wall);
  m_ClipHitPaddle = std::move(paddle);
  m_ClipHitBlock = std::move(block);
  m_ClipFall = std::move(fall);
  m_ClipLaunch = std::move(launch);
  m_AnimatedSprite = std::move(sprite);
  const SpritePtr first =
      m_AnimatedSprite && !m_AnimatedSprite->SpriteList.empty() ? m_AnimatedSprite->SpriteList.front() : nullptr;
  const engine::Vector2 frame = SpriteWorldSize(first);
  // Despite its name, radius becomes the drawn width. A frame 2 units wide with radius 0.5 gets
  // scale 0.25 and is drawn 0.5 wide. The collider radius below is set before scaling, 2 * 0.5 =
  // 1, which the same scale turns into 0.25, half the drawn width.
  GetTransform().SetLocalScale({radius / frame.x, radius / frame.y, 1});
  GetTransform().SetLocalPosition(initialPosition);
  // Remembered because ResetPosition ignores the height it is given and uses this one.
  m_InitialHeight = initialPosition.y;
  if (engine::CircleCollider2D* collider = m_Collider.Get()) collider->SetRadius(frame.x * 0.5f);
  m_DirectionModifier = directionModifier;
  if (engine::Rigidbody2D* body = m_Rigidbody.Get()) {
    body->SetVelocity({0, 0});
    body->SetPosition({initialPosition.x, initialPosition.y});
  }
  m_Direction = {0, 0};
  if (engine::ParticleSystem* effect = m_BallTrailEffect.Get()) {
    effect->colorOverLifetime.enabled = true;
    effect->colorOverLifetime.color = trail;
  }
  IsBallMoving = false;
  m_Difficulty = difficulty;
  StartAnimation();
}

void ArkanoidBall::StartAnimation() {
  // The running animation is stopped first, so that two never change the same renderer's sprite.
  m_Animation.Stop();
  if (engine::SpriteRenderer* renderer = m_SpriteRenderer.Get())
    m_Animation = StartCoroutine(AnimationUtils::Animate(renderer, m_AnimatedSprite));
}

engine::Vector2 ArkanoidBall::Velocity() const {
  const engine::Rigidbody2D* body = m_Rigidbody.Get();
  return body ? body->Velocity() : engine::Vector2{};
}

void ArkanoidBall::Update() {
  if (!IsBallMoving && PointerWentDown()) Launch();
  if (IsBallMoving) KeepInsideTheField();
}

void ArkanoidBall::KeepInsideTheField() {
  // The paddle can push the ball through a side wall; outside, nothing would ever bring it back and the
  // game could not end. Such a ball is put back against the wall, moving away from it.
  const ArkanoidStore* store = ArkanoidStore::InstanceExists() ? ArkanoidStore::Instance() : nullptr;
  engine::Rigidbody2D* body = m_Rigidbody.Get();
  if (!store || !body) return;
  // BallRadius is halved to get the distance from the ball's centre to its edge, matching the
  // sizes set in LoadAssets.
  const float radius = store->BallRadius * 0.5f;
  engine::Vector2 p = body->Position();
  engine::Vector2 v = body->Velocity();
  const engine::Vector2 was = p;
  if (p.x < store->ScreenLeft() + radius) {
    // With a left edge at -3 and BallRadius 0.5 the limit is -2.75: a ball at -3.1 moving at -4 is
    // placed at -2.75 and moves at +4. Using the absolute value leaves a ball that is already
    // heading inwards on its course, where a plain sign change would send it out again.
    p.x = store->ScreenLeft() + radius;
    v.x = std::abs(v.x);
  } else if (p.x > store->ScreenRight() - radius) {
    p.x = store->ScreenRight() - radius;
    v.x = -std::abs(v.x);
  }
  // There is no matching test for the bottom, as the ball must be able to fall out there.
  if (p.y > store->ScreenTop() - radius) {
    p.y = store->ScreenTop() - radius;
    v.y = -std::abs(v.y);
  }
  // The exact comparison works because p changes only when a limit was applied; a ball inside the
  // field is left to the physics.
  if (p.x == was.x && p.y == was.y) return;
  body->SetPosition(p);
  body->SetVelocity(v);
}

void ArkanoidBall::Launch() {
  if (IsBallMoving) return;
  IsBallMoving = true;
  const float x = engine::Random::Range(-1.0f, 1.0f) < 0 ? -1.0f : 1.0f;
  m_Direction = {x, 1};
  // The direction is not normalised, so each axis gets difficulty + 4. A difficulty value of 1
  // gives 5 along each axis, about 7.07 in total.
  if (engine::Rigidbody2D* body = m_Rigidbody.Get())
    body->SetVelocity(m_Direction * static_cast<float>(ToInt(m_Difficulty) + 4));
  PlayThroughStore(m_ClipLaunch);
  if (engine::ParticleSystem* effect = m_BallTrailEffect.Get()) effect->Play();
}

// Lifts a path that runs nearly level, which could otherwise bounce between the side walls for
// very long. The angle is measured from the positive x axis, from 0 to 180 degrees, whether the
// ball rises or falls. For example, (6, 0.5) is at about 5 degrees and becomes (6, 5.5), about 43
// degrees.
void ArkanoidBall::FlatAngleCorrection() {
  engine::Rigidbody2D* body = m_Rigidbody.Get();
  if (!body) return;
  engine::Vector2 v = body->Velocity();
  const float length = v.Magnitude();
  if (length <= 0) return;
  // Rounding can push the quotient just past 1, for which acos gives NaN; the clamp prevents that.
  const float angle = std::acos(std::clamp(v.x / length, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
  if (angle < 15 || angle > 160) {
    v.y += 5;
    body->SetVelocity(v);
  }
}

// Replaces the physical bounce with one steered by where the ball meets the paddle. The caller has
// already made sure that the object belongs to a paddle, so the lookup is not tested again.
void ArkanoidBall::PaddleBounce(engine::Collision2D& collision) {
  engine::SceneObject* other = collision.GameObject();
  if (!other) return;
  auto* paddle = other->GetComponentInParent<ArkanoidPaddleRenderer>();
  const engine::Vector3 ball = GetTransform().Position();
  const engine::Vector3 centre = paddle->GetTransform().Position();
  // A ball level with or below the paddle's centre keeps the velocity the physics gave it.
  if (ball.y <= centre.y) return;
  // The paddle as drawn: the ball leaves at most the modifier's angle from its ends, however wide the
  // page made the paddle.
  float width = 1;
  if (auto* renderer = paddle->GetComponent<engine::SpriteRenderer>(); renderer && renderer->sprite)
    width = std::max(renderer->GetBounds().Size().x, 0.01f);
  // A hit in the centre goes straight up. With a modifier of 2, a hit at the right end gives 2 *
  // 0.5 = 1, so (1, 1) and 45 degrees. The speed becomes BALL_SPEED, whatever it was before.
  m_Direction = engine::Vector2(m_DirectionModifier * (ball.x - centre.x) / width, 1).Normalized();
  if (engine::Rigidbody2D* body = m_Rigidbody.Get()) body->SetVelocity(m_Direction * BALL_SPEED);
  PlayThroughStore(m_ClipHitPaddle);
}

void ArkanoidBall::OnCollisionEnter2D(engine::Collision2D& collision) {
  engine::SceneObject* other = collision.GameObject();
  if (!other) return;
  // An indestructible block does not match here and is handled like a wall further down.
  if (auto* block = other->GetComponentInParent<ArkanoidBlock>(); block && !block->IsIndestructible) {
    block->DamageBlock();
    FlatAngleCorrection();
    PlayThroughStore(m_ClipHitBlock);
    return;
  }
  if (other->GetComponentInParent<ArkanoidPaddleRenderer>() && IsBallMoving) {
    PaddleBounce(collision);
    return;
  }
  FlatAngleCorrection();
  PlayThroughStore(m_ClipHitWall);
  if (collision.ContactCount() > 0) {
    const engine::Vector2 point = collision.GetContact(0).point;
    SpawnPooledEffect(m_BallStandartHit, {point.x, point.y, GetTransform().Position().z});
  }
}

void ArkanoidBall::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::SceneObject& object = other.Object();
  // Power-ups and shots pass through the ball; any other trigger counts as losing it.
  if (object.GetComponentInParent<ArkanoidPowerUp>() || object.GetComponentInParent<ArkanoidProjectile>()) return;
  if (engine::ParticleSystem* effect = m_BallTrailEffect.Get()) effect->Stop();
  m_Animation.Stop();
  SpawnPooledEffect(m_BallLostEffect, GetTransform().Position());
  PlayThroughStore(m_ClipFall);
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<AK_LOST_BALL>());
}

void ArkanoidBall::ResetPosition(engine::Vector3 position, bool active) {
  IsBallMoving = false;
  m_Direction = {0, 0};
  if (engine::Rigidbody2D* body = m_Rigidbody.Get()) body->SetVelocity({0, 0});
  GetTransform().SetLocalPosition({position.x, m_InitialHeight, position.z});
  Object().SetActive(active);
  // The animation has to be started again because losing the ball stopped it.
  if (active) StartAnimation();
}

void ArkanoidBall::ToggleEnabled(bool active) { Object().SetActive(active); }

// --- shot ---

void ArkanoidProjectile::Initialize(engine::Vector3 direction, ClipPtr impactClip) {
  m_Active = true;
  m_Direction = direction;
  if (engine::SpriteRenderer* layer = m_MainLayer.Get()) layer->sprite = m_MainSprite;
  // A null clip keeps the one already set.
  if (impactClip) m_ImpactEffect = std::move(impactClip);
}

void ArkanoidProjectile::Update() {
  if (!m_Active) return;
  GetTransform().SetPosition(GetTransform().Position() + m_Direction * (SPEED * engine::Time::DeltaTime()));
}

void ArkanoidProjectile::OnTriggerEnter2D(engine::Collider2D& other) {
  // After a hit the shot ignores further triggers, so it cannot damage a second block before it is
  // back in the pool.
  if (!m_Active) return;
  SpawnPooledEffect(m_ProjectileHitEffect, GetTransform().Position());
  PlayThroughStore(m_ImpactEffect);
  engine::SceneObject& object = other.Object();
  if (auto* block = object.GetComponentInParent<ArkanoidBlock>()) {
    block->DamageBlock();
  } else if (object.GetComponentInParent<ArkanoidPaddleRenderer>() || object.GetComponentInParent<ArkanoidBall>() ||
             object.GetComponentInParent<ArkanoidProjectile>()) {
    // The shot stays active and flies on through the paddle, the ball and other shots.
    return;
  }
  // Cleared before the pool is looked up, so the shot stops moving and hitting even when the pool
  // no longer exists.
  m_Active = false;
  if (PoolManager::ContainsPool(POOL_PROJECTILES)) PoolManager::GetPool(POOL_PROJECTILES)->Despawn(this);
}

}  // namespace vta
