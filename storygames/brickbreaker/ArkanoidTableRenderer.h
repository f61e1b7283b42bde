/*
 * Declares the pieces and their owner. The field spawns both kinds from pools and passes them
 * their settings through Initialize; a block reports its end by a direct call to OnBlockDestroyed,
 * a power-up through its signals, which keeps it independent of the field.
 */
#pragma once
// The brick breaker's field: the wall of blocks in the upper part of the screen, the falling power-ups
// and the end-of-game sounds; and the block and power-up pieces themselves.

#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Collision2D.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/brickbreaker/ArkanoidActions.h"
#include "storygames/brickbreaker/ArkanoidGameParams.h"
#include "storygames/kit/GameEvents.h"
#include "storygames/kit/GameSprites.h"
#include "storygames/kit/IPoolObject.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace vta {

class ArkanoidTableRenderer;

// One cell of the wall. It keeps its own health and look, while counting, scoring and despawning
// are left to the field.
class ArkanoidBlock : public engine::Component {
 public:
  // Extra picture over the block, switched off for kinds that have none.
  engine::Ref<engine::SpriteRenderer> FrontLayer;
  bool IsIndestructible = false;

  void Initialize(ArkanoidTableRenderer* field, const ArkanoidBlockInfo& kind);
  // Called by the ball and by gun shots.
  void DamageBlock();
  // Starts between 1 and 5 and falls by one per hit; it does not change on an indestructible
  // block.
  int HealthPoints() const { return m_HealthPoints; }

  void Awake() override;
  void OnDisable() override;

 private:
  void Flash();

  engine::Ref<ArkanoidTableRenderer> m_Parent;
  engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
  engine::Ref<engine::BoxCollider2D> m_Collider;
  SpritePtr m_DamagedSprite;
  // Added to the sprite's colour at the peak of the flash; alpha is 0, so the flash adds no
  // opacity.
  engine::Color m_FlashColor{1, 1, 1, 0};
  engine::Color m_NoFlashColor{0, 0, 0, 0};
  int m_HealthPoints = 1;
  engine::Sequence m_FlashSequence;
};

// A bonus that falls until it touches something or passes its height limit. It needs Initialize
// after each spawn and is inert before that.
class ArkanoidPowerUp : public engine::Component,
                        public PoolingSystem::IPoolObject,
                        public engine::ITrigger2DHandler {
 public:
  // At most one of the two fires per Initialize; the listener is expected to despawn the piece.
  // OnDespawn drops the listeners.
  MyComponentEvent OnPickedUp, OnLost;

  // Set in the template.
  engine::Ref<engine::SpriteRenderer> m_FrontLayer, m_BackLayer;
  // Used when the parameters bring no front sprite; m_BackSprites likewise for the back animation.
  SpritePtr m_MainSprite;
  AnimatedSprite m_BackSprites;

  void Initialize(engine::Transform* parent, engine::Vector2 size, engine::Vector2 backSize, float heightLimit,
                  SpritePtr frontSprite, AnimatedSpritePtr backAnimation, Arkanoid::PowerUpType type);
  Arkanoid::PowerUpType Type() const { return m_Type; }

  void OnSpawn() override {}
  void OnDespawn() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void StopBackAnimation();

  engine::Ref<engine::BoxCollider2D> m_Collider;
  Arkanoid::PowerUpType m_Type = Arkanoid::PowerUpType::None;
  engine::TaskHandle m_BackAnimation;
  // Local height at which the piece counts as lost; the field passes the bottom of the screen.
  float m_HeightLimit = 0;
  // True from the end of Initialize until the piece is lost or touched.
  bool m_Initialized = false;
  float m_Speed = 3;
  std::shared_ptr<AnimatedSprite> m_BackAnimatedSprite;
};

// Needs the store's parameters before it can build, whether they arrive by event or were loaded
// earlier.
class ArkanoidTableRenderer : public Flux::FluxStoreRenderer<ArkanoidStore> {
 public:
  static constexpr float HEIGHT_OFFSET_PERCENTAGE = 0.75f;
  static constexpr const char* POOL_BLOCKS = "Blocks";
  static constexpr const char* POOL_POWERUPS = "PowerUps";
  static constexpr const char* POOL_EFFECTS = "Effects";

  // Set in the template: template paths and the field's own pickup sound.
  std::string m_BlockTemplate, m_PowerUpTemplate, m_BlockDestroyedEffect, m_PowerCollectedEffect;
  // Handed to the pools of blocks and power-ups when they are created.
  engine::Ref<engine::Transform> m_RecycleBin;
  // Replaced by the store's clip if the parameters have one.
  ClipPtr m_PowerUpPickupClip;

  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnBlockDestroyed(ArkanoidBlock* block);

  // Destructible blocks still standing; the wall is cleared when it drops to 0.
  int NumBlocks() const { return m_NumBlocks; }
  int EmptyBlocksCount() const { return m_EmptyBlocksCount; }
  int IndestructibleBlocksCount() const { return m_IndestructibleBlocksCount; }
  float ScreenHeightOffset() const { return m_ScreenHeightOffset; }
  float PowerUpTimer() const { return m_PowerUpTimer; }
  bool Spawning() const { return m_Spawning; }

  void Start() override;
  void Update() override;

 private:
  void LoadAssets();
  const ArkanoidBlockInfo* PickKind(const std::vector<const ArkanoidBlockInfo*>& candidates);
  void DropPowerUp();
  engine::Routine PlayEndSound(bool victory);

  engine::Ref<ArkanoidStore> m_GStore;
  int m_NumBlocks = 0;
  float m_ScreenHeightOffset = 0;
  engine::Ref<ArkanoidPowerUp> m_CurrentPowerUp;
  // Seconds towards the next drop; starts at half the interval and is set back by a new ball.
  float m_PowerUpTimer = 0;
  bool m_Spawning = false;
  // True when the list has an indestructible kind and the store allows at least one such block.
  bool m_UseIndestructibleBlocks = false;
  int m_IndestructibleBlocksCount = 0;
  int m_EmptyBlocksCount = 0;
  bool m_Built = false;
};

}  // namespace vta
