#pragma once
// The catch game's bucket: it stands on the bottom edge, follows horizontal drags, catches falling items
// with its bucket collider, destroys bad items with its shield while the shield power runs and pulls good
// items in while the magnet power runs. Two collider handlers, on the bucket's opening and on the shield,
// report their contacts to it.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Collision2D.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/catchitems/BucketGameStore.h"
#include "storygames/kit/GameEvents.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace vta {

// Passes the contacts of its object's collider on.
class BucketColliderHandler : public engine::Component, public engine::ITrigger2DHandler {
 public:
  MyCollider2DEvent OnCollided;

  // A new, empty OnCollided.
  void Initialize() { OnCollided.DisconnectAll(); }
  void OnTriggerEnter2D(engine::Collider2D& other) override { OnCollided(&other); }
};

class BucketGamePaddleRenderer : public Flux::FluxStoreRenderer<BucketGameStore> {
 public:
  static constexpr float SHIELD_DURATION = 7.0f;
  static constexpr float MAGNET_DURATION = 5.0f;
  static constexpr const char* POOL_EFFECTS = "Effects";
  // How far the magnet reaches, in world units.
  static constexpr float MAGNET_RANGE = 5.0f;

  using ClipPtr = std::shared_ptr<engine::AudioClip>;

  // Set in the template (effects by template path).
  engine::Ref<BucketColliderHandler> m_ShieldHandler, m_BucketHandler;
  std::string m_BadHitEffect, m_GoodHitEffect, m_DestroyPuff;
  engine::Ref<engine::SpriteRenderer> m_SpriteRenderer;
  engine::Ref<engine::ParticleSystem> m_TrailEffect, m_MagnetAura, m_ShieldAura;
  engine::Ref<engine::AudioSource> m_AudioSource;
  ClipPtr m_PowerTakenClip, m_MagnetClip, m_ShieldClip, m_ShieldImpactClip;

  void LoadAssets();
  void LoadCustomSounds();
  void Refresh(Flux::EventPtr refreshEvent) override;
  // A world-space drag delta (wired to the drag area's bridge).
  void OnDrag(engine::Vector2 delta);
  void OnShieldHit(engine::Collider2D* other);
  void OnBucketHit(engine::Collider2D* other);
  void ActivatePower(BucketPowerType type);
  engine::Routine UpdateMagnet();
  engine::Routine UpdateShield();
  void PlayClip(const ClipPtr& clip);
  void ShowOnBoarding();

  bool Shielded() const { return m_Shielded; }
  float SideMargin() const { return m_SideMargin; }
  bool Built() const { return m_Built; }

  void Start() override;

 private:
  engine::Ref<BucketGameStore> m_Store;
  std::shared_ptr<AnimatedSprite> m_AnimatedSprite;
  engine::TaskHandle m_AnimationTask;
  engine::Ref<engine::Animator> m_Animator;
  float m_SideMargin = 0.2f;
  bool m_Shielded = false;
  bool m_Built = false;
};

}  // namespace vta
