#pragma once
// The brick breaker's paddle: dragged along the bottom of the screen, it carries the ball until a tap
// launches it, brings a new ball after a lost one and fires the gun a power-up arms.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Collision2D.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/brickbreaker/ArkanoidGameParams.h"

namespace engine {
class Animator;
class BoxCollider2D;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace vta {

class ArkanoidBall;

class ArkanoidPaddleRenderer : public Flux::FluxStoreRenderer<ArkanoidStore>, public engine::ICollision2DHandler {
 public:
  static constexpr float DELAY_SPAWN_BALL = 1.25f;
  static constexpr float BALL_OFFSET_IN_PADDLE = 0.317f;
  static constexpr float TIME_BETWEEN_SHOTS = 1.0f;
  static constexpr const char* POOL_BALLS = "Balls";
  static constexpr const char* POOL_PROJECTILES = "Projectiles";

  // Set in the template.
  std::string m_BallTemplate, m_ProjectileTemplate;
  engine::Ref<engine::Transform> m_RecycleBin;
  engine::Ref<engine::ParticleSystem> m_PaddleHitEffect, m_PaddleTrailEffect;
  ClipPtr m_ProjectileLaunchEffect;

  // A world-space drag delta (wired to the drag bridge).
  void OnDrag(engine::Vector2 delta);
  void Refresh(Flux::EventPtr refreshEvent) override;
  void ShowOnBoarding();

  ArkanoidBall* CurrentBall() const { return m_CurrentBall.Get(); }
  bool BallReady() const { return m_BallReady; }
  int ShotsLeft() const { return m_ShotsLeft; }
  engine::Vector3 StartPosition() const { return m_StartPosition; }
  float SidePadding() const { return m_SidePadding; }

  void Start() override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;

 private:
  void BuildPaddle();
  void CreateBall();
  engine::Vector3 BallRestPosition() const;
  engine::Routine NewBallTask();
  engine::Routine SingleShotTask();
  engine::Routine VolleyTask();
  void Fire(engine::Vector3 direction);

  engine::Ref<ArkanoidStore> m_GameStore;
  engine::Ref<engine::BoxCollider2D> m_Collider;
  AnimatedSpritePtr m_AnimSprite;
  engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
  engine::Ref<ArkanoidBall> m_CurrentBall;
  engine::Ref<engine::Animator> m_Animator;
  engine::Vector3 m_StartPosition;
  float m_SidePadding = 0;
  int m_ShotsLeft = 0;
  bool m_BallReady = false;
  bool m_Built = false;
};

}  // namespace vta
