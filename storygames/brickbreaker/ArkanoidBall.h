/*
 * Declares two pooled components that the paddle spawns: a ball that is kept and reused after a
 * loss, and a shot spawned for each firing. Both learn of physics contacts through handler
 * interfaces, the ball of solid collisions and triggers, the shot of triggers alone. Right after a
 * spawn the paddle hands over the run-time values, through LoadAssets for a ball and Initialize
 * for a shot.
 */
#pragma once
// The brick breaker's ball (launched by a tap, bounced by the physics and corrected where it runs too
// flat or meets the paddle) and one gun shot.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/media/images/Gradient.h"
#include "engine/physics2d/Collision2D.h"
#include "storygames/brickbreaker/ArkanoidGameParams.h"

namespace engine {
class CircleCollider2D;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace vta {

class ArkanoidStore;

class ArkanoidBall : public engine::Component,
                     public engine::ICollision2DHandler,
                     public engine::ITrigger2DHandler {
 public:
  static constexpr float BALL_SPEED = 6.5f;
  static constexpr float BALL_LAUNCH_FORCE = 4.0f;
  static constexpr const char* POOL_EFFECTS = "Effects";

  // Set in the template.
  engine::Ref<engine::ParticleSystem> m_BallTrailEffect;
  std::string m_BallStandartHit, m_BallLostEffect;

  // While this is false, each paddle drag puts the ball back at its rest position, so it has to be
  // true for as long as the ball flies.
  bool IsBallMoving = false;

  void LoadAssets(AnimatedSpritePtr sprite, MinigameDifficulty difficulty, ClipPtr wall, ClipPtr paddle,
                  ClipPtr block, ClipPtr fall, ClipPtr launch, engine::Vector3 initialPosition, float radius,
                  float directionModifier, const engine::Gradient& trail);
  // After a loss the paddle passes its own world x with y and z of 0, so the argument carries no
  // resting height.
  void ResetPosition(engine::Vector3 position, bool active);
  void ToggleEnabled(bool active);
  // What a tap does while the ball rests on the paddle.
  void Launch();

  engine::Vector2 Velocity() const;
  engine::Rigidbody2D* Body() const { return m_Rigidbody.Get(); }

  void Update() override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void KeepInsideTheField();
  void FlatAngleCorrection();
  void PaddleBounce(engine::Collision2D& collision);
  void StartAnimation();
  void Play(const ClipPtr& clip);

  engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
  engine::Ref<engine::CircleCollider2D> m_Collider;
  engine::Ref<engine::Rigidbody2D> m_Rigidbody;
  AnimatedSpritePtr m_AnimatedSprite;
  ClipPtr m_ClipHitWall, m_ClipHitPaddle, m_ClipHitBlock, m_ClipFall, m_ClipLaunch;
  engine::Vector2 m_Direction;
  float m_InitialHeight = 0;
  float m_DirectionModifier = 2;
  MinigameDifficulty m_Difficulty = MinigameDifficulty::Easy;
  engine::TaskHandle m_Animation;
};

class ArkanoidProjectile : public engine::Component, public engine::ITrigger2DHandler {
 public:
  static constexpr float SPEED = 5.0f;
  // Same text as the paddle's POOL_PROJECTILES, under which the pool of shots is created; the two
  // must change together to name one pool.
  static constexpr const char* POOL_PROJECTILES = "Projectiles";
  static constexpr const char* POOL_EFFECTS = "Effects";

  // Set in the template.
  std::string m_ProjectileHitEffect;
  engine::Ref<engine::SpriteRenderer> m_MainLayer;
  SpritePtr m_MainSprite;
  ClipPtr m_ImpactEffect;

  // The direction need not have unit length: a volley's side shots pass (-0.5, 1, 0) and (0.5, 1,
  // 0), about 1.12 long.
  void Initialize(engine::Vector3 direction, ClipPtr impactClip);
  bool Active() const { return m_Active; }

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  bool m_Active = false;
  engine::Vector3 m_Direction;
};

}  // namespace vta
