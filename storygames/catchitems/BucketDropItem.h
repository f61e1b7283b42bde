#pragma once
// The catch game's falling things: an item (good or bad) that sways down to the floor, where it is lost
// unless the bucket caught it first or a magnet pulls it in; and a power item that falls the same way and
// hands its power to the bucket it touches. Both come from the spawner's pools.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/physics2d/Collision2D.h"
#include "storygames/catchitems/BucketGameParams.h"
#include "storygames/kit/GameEvents.h"
#include "storygames/kit/IPoolObject.h"

namespace engine {
class BoxCollider2D;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace vta {

class BucketDropItem : public engine::Component, public PoolingSystem::IPoolObject {
 public:
  static constexpr const char* POOL_ITEMS = "Items";

  engine::Signal<> OnItemDestroyed;

  // Set in the template: the layer drawn over the item, the good and bad effects (children), the item's
  // own sprite renderer.
  engine::Ref<engine::SpriteRenderer> m_OptionalLayer;
  engine::Ref<engine::ParticleSystem> m_GoodItemEffect, m_BadItemEffect;
  engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;

  bool Bad = false;
  bool Initialized = false;
  bool Magnetized = false;

  // `pos` is the local position under `parent`; `optionalSize` is not read. Without a picture the error
  // is logged and the item is not set up.
  void Initialize(engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size, engine::Vector2 optionalSize,
                  float fallSpeed, RandomValue rotSpeed, RandomValue movementFuzzyness, float heightLimit,
                  std::shared_ptr<const AnimatedSprite> sprite, std::shared_ptr<engine::Sprite> backSprite,
                  bool isBad);
  void DisableCollisions();
  void ApplyMagnetPull(engine::Transform* magnet);
  // Leaves (caught): OnItemDestroyed, then back to the pool "Items".
  void RemoveItem();

  float FallSpeed() const { return m_FallSpeed; }
  float SwayFactor() const { return m_SwayFactor; }
  float SpinSpeed() const { return m_SpinSpeed; }
  float HeightLimit() const { return m_HeightLimit; }
  engine::BoxCollider2D* Collider() const { return m_Collider.Get(); }

  void OnSpawn() override {}
  void OnDespawn() override;
  void Update() override;

 private:
  void ReturnToPool();

  engine::Ref<engine::BoxCollider2D> m_Collider;
  engine::Ref<engine::Transform> m_Magnet;
  engine::TaskHandle m_Animation;
  float m_HeightLimit = 0;
  float m_FallSpeed = 0;
  float m_SpinSpeed = 0;
  float m_InitialX = 0;
  float m_SwayFactor = 0;
};

class BucketPowerItem : public engine::Component,
                        public PoolingSystem::IPoolObject,
                        public engine::ITrigger2DHandler {
 public:
  using PowerUpType = BucketPowerType;
  static constexpr float DEFAULT_BACK_FRAME_DELAY = 0.05f;

  // Raised with the power item itself.
  MyComponentEvent OnPickedUp, OnLost;

  // Set in the template.
  engine::Ref<engine::SpriteRenderer> m_FrontLayer, m_BackLayer;
  std::shared_ptr<engine::Sprite> m_DefaultSprite;
  std::vector<std::shared_ptr<engine::Sprite>> m_DefaultBackFrames;

  // `mainSprite` and `backSprite` replace the template's pictures when given.
  void Initialize(engine::Transform* parent, engine::Vector2 size, engine::Vector2 backSize, float fallSpeed,
                  RandomValue rotSpeed, RandomValue movementFuzzyness, float heightLimit,
                  std::shared_ptr<engine::Sprite> mainSprite, std::shared_ptr<AnimatedSprite> backSprite,
                  PowerUpType type);
  void SetDefaults();

  PowerUpType Type() const { return m_Type; }
  bool Initialized() const { return m_Initialized; }
  const std::shared_ptr<AnimatedSprite>& BackAnimation() const { return m_BackAnimation; }

  void OnSpawn() override {}
  void OnDespawn() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  std::shared_ptr<AnimatedSprite> m_BackAnimation;
  std::shared_ptr<engine::Sprite> m_FrontSprite;
  engine::TaskHandle m_BackTask;
  float m_HeightLimit = 0;
  bool m_Initialized = false;
  float m_FallSpeed = 0;
  float m_SpinSpeed = 0;
  float m_InitialX = 0;
  float m_SwayFactor = 0;
  PowerUpType m_Type = PowerUpType::None;
};

// The next position of a falling thing above the floor: down by speed x dt, swaying around its initial x.
engine::Vector3 FallStep(engine::Vector3 local, float initialX, float swayFactor, float fallSpeed, float dt);

}  // namespace vta
